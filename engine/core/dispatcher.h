#pragma once
// Hands work from service threads to the main thread: Post may be called from any thread;
// RunPending runs every handed action once, in order, on the main thread's frame tick.
// Work in flight (a request a stand-in answers on its own thread) is counted, so a headless
// frame can wait until what was started before it has answered.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Dispatcher {
 public:
  void Post(std::function<void()> action);
  // Runs the actions posted so far; actions they post wait for the next call.
  void RunPending();
  std::size_t PendingCount() const;

  // Work in flight on other threads.
  void BeginWork();
  void EndWork();
  // Blocks until no work is in flight or `timeoutSeconds` passed; false on timeout.
  bool WaitIdle(double timeoutSeconds);
  int WorkInFlight() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  std::vector<std::function<void()>> pending_;
  int inFlight_ = 0;
};

}  // namespace engine
