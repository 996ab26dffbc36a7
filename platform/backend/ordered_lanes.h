#pragma once
// Lanes of jobs: jobs given the same lane name run one after another, in the order they were
// given, on a worker of the lane; different lanes run side by side. The client puts every
// asynchronous write of one game-data table in one lane, so the row sees them in order.

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/backend/worker_threads.h"

namespace platform::backend {

class OrderedLanes {
 public:
  explicit OrderedLanes(WorkerThreads& workers) : workers_(workers) {}

  // Any thread.
  void Run(const std::string& lane, std::function<void()> job);

 private:
  void Drain(const std::string& lane);  // a lane's worker: runs its jobs until none is left

  WorkerThreads& workers_;
  std::mutex mutex_;
  std::map<std::string, std::deque<std::function<void()>>> lanes_;  // a lane is here while it has a worker
};

}  // namespace platform::backend
