/*
 * Queues actions from other threads and counts work in flight; one mutex guards both the queue and
 * the count.
 */
#include "engine/core/dispatcher.h"

#include <chrono>

namespace engine {

void Dispatcher::Post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(action));
}

void Dispatcher::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue lets the actions run unlocked; an action that calls Post would
    // otherwise deadlock on this mutex.
    batch.swap(pending_);
  }
  for (auto& action : batch) action();
}

std::size_t Dispatcher::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void Dispatcher::BeginWork() {
  std::lock_guard lock(mutex_);
  ++inFlight_;
}

void Dispatcher::EndWork() {
  {
    std::lock_guard lock(mutex_);
    // An EndWork without its BeginWork leaves 0, which WaitIdle needs to see.
    if (inFlight_ > 0) --inFlight_;
  }
  idle_.notify_all();
}

bool Dispatcher::WaitIdle(double timeoutSeconds) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [this] { return inFlight_ == 0; });
}

int Dispatcher::WorkInFlight() const {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

}  // namespace engine
