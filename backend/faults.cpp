/*
 * Decides, before routing and again once the caller is known, whether a request gets an injected
 * error; nullopt lets it go on. Settings, request windows and the random generator share one
 * mutex.
 */
#include "backend/faults.h"

namespace backend {

namespace {
constexpr auto kRateWindow = std::chrono::minutes(1);
constexpr size_t kMaxTrackedCallers = 100000;  // forget old windows beyond this many callers
}  // namespace

FaultGate::FaultGate(const FaultSettings& settings, Clock& clock)
    : clock_(clock), settings_(settings), random_(settings.seed) {}

// Reseeding and clearing the windows restart the error sequence and the callers' counts along with
// the new settings.
void FaultGate::Set(const FaultSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
  random_.seed(settings.seed);
  windows_.clear();
}

FaultSettings FaultGate::Current() {
  std::lock_guard lock(mutex_);
  return settings_;
}

std::optional<Error> FaultGate::BeforeRouting() {
  FaultSettings settings;
  {
    // Copied so that the sleep below does not hold the mutex and block other requests.
    std::lock_guard lock(mutex_);
    settings = settings_;
  }
  if (settings.latency.count() > 0) clock_.SleepFor(settings.latency);
  if (settings.maintenance) return Unavailable(settings.maintenanceMessage);
  return std::nullopt;
}

std::optional<Error> FaultGate::ForCaller(const std::string& caller) {
  std::lock_guard lock(mutex_);
  if (settings_.rateLimitPerMinute > 0) {
    Time now = clock_.Now();
    if (windows_.size() > kMaxTrackedCallers)
      std::erase_if(windows_, [&](const auto& entry) { return now - entry.second.start >= kRateWindow; });
    Window& window = windows_[caller];
    // A caller just added has count 0 and starts its window here. With a limit of 3, the fourth
    // call within the minute makes 4 and is refused.
    if (window.count == 0 || now - window.start >= kRateWindow) window = Window{now, 0};
    if (++window.count > settings_.rateLimitPerMinute) {
      return TooManyRequests("Too many requests. Please try again in a minute.");
    }
  }
  if (settings_.serverErrorShare > 0.0 &&
      std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.serverErrorShare) {
    return InternalError("The server had a problem. Please try again later.");
  }
  return std::nullopt;
}

}  // namespace backend
