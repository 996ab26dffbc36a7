#include "platform/backend/http_transport_watchdog.h"

namespace platform::backend {

namespace {
// After the deadline `stop` is repeated this often: a stop that comes while the connection is
// still being made has no socket to close yet.
constexpr auto kStopRepeat = std::chrono::milliseconds(20);
}  // namespace

HttpTransportWatchdog::HttpTransportWatchdog(std::chrono::steady_clock::duration deadline, std::function<void()> stop)
    : deadline_(std::chrono::steady_clock::now() + deadline), stop_(std::move(stop)), thread_([this] { Watch(); }) {}

HttpTransportWatchdog::~HttpTransportWatchdog() { Finish(); }

bool HttpTransportWatchdog::Finish() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  return fired_;
}

void HttpTransportWatchdog::Watch() {
  std::unique_lock lock(mutex_);
  if (wake_.wait_until(lock, deadline_, [this] { return finished_; })) return;
  fired_ = true;
  while (!finished_) {
    lock.unlock();
    stop_();
    lock.lock();
    wake_.wait_for(lock, kStopRepeat, [this] { return finished_; });
  }
}

}  // namespace platform::backend
