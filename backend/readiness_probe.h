// Asks the database (and Redis, when the rank index is there) whether they answer, with a
// deadline: the probe runs on a thread of its own, so a store that hangs makes the caller
// wait only until the deadline, and callers arriving together share one probe instead of
// starting one each.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "backend/storage/storage.h"

namespace backend {

class ReadinessProbe {
 public:
  using ProbeServices = std::function<std::vector<storage::Probe>()>;
  // probe asks the stores (Storage::ProbeServices); it runs on the probe's own thread.
  explicit ReadinessProbe(ProbeServices probe) : probe_(std::move(probe)) {}
  ~ReadinessProbe();
  ReadinessProbe(const ReadinessProbe&) = delete;
  ReadinessProbe& operator=(const ReadinessProbe&) = delete;

  // The answers of a probe started at or after this call, or nullopt when it did not finish
  // within deadline.
  std::optional<std::vector<storage::Probe>> Run(std::chrono::milliseconds deadline);

 private:
  void Work();

  ProbeServices probe_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread worker_;  // started by the first probe
  bool stopping_ = false;
  unsigned long asked_ = 0;     // the number of the newest probe asked for
  unsigned long started_ = 0;   // ... started
  unsigned long finished_ = 0;  // ... finished
  std::vector<storage::Probe> last_;
};

}  // namespace backend
