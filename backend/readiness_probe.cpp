#include "backend/readiness_probe.h"

namespace backend {

ReadinessProbe::~ReadinessProbe() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::optional<std::vector<storage::Probe>> ReadinessProbe::Run(std::chrono::milliseconds deadline) {
  std::unique_lock lock(mutex_);
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  // A probe in flight may have started before this call; the answer must come from one that
  // starts after it, which every caller waiting meanwhile shares.
  unsigned long wanted = started_ + 1;
  asked_ = std::max(asked_, wanted);
  changed_.notify_all();
  if (!changed_.wait_for(lock, deadline, [&] { return finished_ >= wanted; })) return std::nullopt;
  return last_;
}

void ReadinessProbe::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || asked_ > started_; });
    if (stopping_) return;
    unsigned long number = ++started_;
    lock.unlock();
    std::vector<storage::Probe> probes = probe_();
    lock.lock();
    last_ = std::move(probes);
    finished_ = number;
    changed_.notify_all();
  }
}

}  // namespace backend
