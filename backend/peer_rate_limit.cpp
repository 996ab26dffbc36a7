#include "backend/peer_rate_limit.h"

#include <algorithm>

namespace backend {

namespace {
// Past this many peers the full buckets are forgotten: a full bucket is what a new peer gets.
constexpr size_t kMaxTrackedPeers = 100000;
}  // namespace

PeerRateLimit::PeerRateLimit(int perMinute, int burst, const Clock& clock)
    : perMinute_(perMinute),
      interval_(perMinute > 0 ? std::chrono::microseconds(std::chrono::minutes(1)) / perMinute
                              : std::chrono::microseconds(0)),
      tolerance_(interval_ * (std::max(burst, 1) - 1)),
      clock_(clock) {}

void PeerRateLimit::ForgetFullBuckets(Time now) {
  std::erase_if(fullAt_, [&](const auto& entry) { return entry.second <= now; });
  // A flood of fresh addresses: start over rather than grow or sweep on every request.
  if (fullAt_.size() > kMaxTrackedPeers / 2) fullAt_.clear();
}

std::optional<std::chrono::seconds> PeerRateLimit::Take(const std::string& peer) {
  if (perMinute_ <= 0) return std::nullopt;
  Time now = clock_.Now();
  std::lock_guard lock(mutex_);
  if (fullAt_.size() >= kMaxTrackedPeers) ForgetFullBuckets(now);
  Time& fullAt = fullAt_.try_emplace(peer, now).first->second;
  Time start = std::max(fullAt, now);
  // Each token taken moves the full time one interval on; with the full time more than
  // burst - 1 intervals ahead, the bucket is empty.
  if (start - now > tolerance_) {
    auto wait = start - now - tolerance_;
    return std::max(std::chrono::seconds(1), std::chrono::ceil<std::chrono::seconds>(wait));
  }
  fullAt = start + interval_;
  return std::nullopt;
}

}  // namespace backend
