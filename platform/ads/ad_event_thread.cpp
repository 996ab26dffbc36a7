/*
 * Runs queued events one at a time on a single worker thread, in the order they were raised.
 */
#include "platform/ads/ad_event_thread.h"

#include "engine/core/dispatcher.h"

namespace platform {

AdEventThread::AdEventThread() : thread_([this] { Run(); }) {}

AdEventThread::~AdEventThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void AdEventThread::Raise(std::function<void()> event, engine::Dispatcher* dispatcher) {
  // Counted before the event is queued, so the dispatcher never sees an idle gap between the push
  // and the run.
  if (dispatcher) dispatcher->BeginWork();
  {
    std::lock_guard lock(mutex_);
    events_.push_back([event = std::move(event), dispatcher] {
      event();
      if (dispatcher) dispatcher->EndWork();
    });
  }
  wake_.notify_one();
}

void AdEventThread::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !events_.empty(); });
    if (events_.empty()) return;  // stopping, and all raised
    auto event = std::move(events_.front());
    events_.pop_front();
    // Unlocked while the handler runs, so it can call Raise without deadlocking.
    lock.unlock();
    event();
    lock.lock();
  }
}

}  // namespace platform
