#pragma once
// The thread on which the desktop ad service raises its events, as a phone's ad service raises
// them on a thread of its own: the game's handlers must hand their work to the main thread.
// Each event raised is work in flight for the engine's dispatcher until its handler returns,
// so a headless frame waits for it and a seeded run repeats.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {
class Dispatcher;
}

namespace platform {

class AdEventThread {
 public:
  AdEventThread();
  ~AdEventThread();  // raises what is queued, then joins
  AdEventThread(const AdEventThread&) = delete;
  AdEventThread& operator=(const AdEventThread&) = delete;

  // Runs `event` on the thread, counted as work in flight of `dispatcher` (may be null).
  void Raise(std::function<void()> event, engine::Dispatcher* dispatcher);

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> events_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
