#include "platform/backend/ordered_lanes.h"

namespace platform::backend {

void OrderedLanes::Run(const std::string& lane, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    auto [it, isNew] = lanes_.try_emplace(lane);
    it->second.push_back(std::move(job));
    if (!isNew) return;  // the lane's worker will come to it
  }
  workers_.Run([this, lane] { Drain(lane); });
}

void OrderedLanes::Drain(const std::string& lane) {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      auto it = lanes_.find(lane);
      if (it->second.empty()) {
        lanes_.erase(it);  // the next job of this lane starts a new worker
        return;
      }
      job = std::move(it->second.front());
      it->second.pop_front();
    }
    job();
  }
}

}  // namespace platform::backend
