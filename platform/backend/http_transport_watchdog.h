#pragma once
// Ends an HTTP request that runs past its deadline. The library's own timeouts apply to each
// read and write, so a server that sends a byte now and then could hold a request for ever;
// the watchdog waits on its own thread until the deadline and then calls `stop` (which must
// be safe to call while the request runs on another thread) until the request is Finished.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::backend {

class HttpTransportWatchdog {
 public:
  HttpTransportWatchdog(std::chrono::steady_clock::duration deadline, std::function<void()> stop);
  ~HttpTransportWatchdog();  // Finish
  HttpTransportWatchdog(const HttpTransportWatchdog&) = delete;
  HttpTransportWatchdog& operator=(const HttpTransportWatchdog&) = delete;

  // The request has returned: the watchdog stops watching and its thread is joined.
  // Returns whether the deadline passed before.
  bool Finish();

 private:
  void Watch();

  const std::chrono::steady_clock::time_point deadline_;
  const std::function<void()> stop_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  bool fired_ = false;
  std::thread thread_;  // last: starts once everything above is set
};

}  // namespace platform::backend
