#include "platform/backend/worker_threads.h"

namespace platform::backend {

void WorkerThreads::Run(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  JoinFinished();
  Worker& worker = workers_.emplace_back();
  worker.thread = std::thread([job = std::move(job), done = worker.done] {
    job();
    done->store(true);
  });
}

void WorkerThreads::JoinFinished() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done->load() && it->thread.get_id() != std::this_thread::get_id()) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void WorkerThreads::JoinAll() {
  // A job may start another while we wait, so take them out a batch at a time.
  for (;;) {
    std::list<Worker> batch;
    {
      std::lock_guard lock(mutex_);
      if (workers_.empty()) return;
      batch.swap(workers_);
    }
    for (auto& worker : batch)
      if (worker.thread.joinable()) worker.thread.join();
  }
}

}  // namespace platform::backend
