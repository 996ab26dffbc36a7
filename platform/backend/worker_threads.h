#pragma once
// Threads that each run one job and end: the client's asynchronous requests. Threads that
// have finished are joined when the next one starts, so a long session does not pile them
// up; JoinAll waits for every one.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::backend {

class WorkerThreads {
 public:
  WorkerThreads() = default;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads() { JoinAll(); }

  // Any thread, also a worker's own.
  void Run(std::function<void()> job);
  // Waits for every job begun so far, and for those they begin. Not from a worker.
  void JoinAll();

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  };
  void JoinFinished();  // mutex held

  std::mutex mutex_;
  std::list<Worker> workers_;
};

}  // namespace platform::backend
