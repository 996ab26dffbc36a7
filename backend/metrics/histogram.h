// A histogram of durations in seconds over fixed upper bounds, lock-free: each observation
// adds to its own bucket and the sum (kept in nanoseconds, so it stays exact).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace backend::metrics {

// Bounds for request and round-trip times, from half a millisecond to ten seconds.
inline const std::vector<double>& LatencyBounds() {
  static const std::vector<double> kBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                              0.1,    0.25,  0.5,    1,     2.5,  5,     10};
  return kBounds;
}

struct HistogramSnapshot {
  std::vector<double> bounds;
  std::vector<std::uint64_t> cumulative;  // observations at or below each bound
  std::uint64_t count = 0;                // every observation: the +Inf bucket
  double sum = 0;
};

class Histogram {
 public:
  explicit Histogram(const std::vector<double>& bounds = LatencyBounds())
      : bounds_(bounds), buckets_(std::make_unique<std::atomic<std::uint64_t>[]>(bounds.size() + 1)) {}

  void Observe(double seconds) {
    size_t bucket = 0;
    while (bucket < bounds_.size() && seconds > bounds_[bucket]) ++bucket;
    buckets_[bucket].fetch_add(1, std::memory_order_relaxed);
    sumNanos_.fetch_add(seconds > 0 ? static_cast<std::uint64_t>(seconds * 1e9) : 0, std::memory_order_relaxed);
  }

  // Read while others observe, the sum may be a few observations ahead of the buckets; the
  // count is the buckets' total, so the +Inf bucket and the count always agree.
  HistogramSnapshot Snapshot() const {
    HistogramSnapshot snapshot{bounds_, {}, 0, 0};
    std::uint64_t running = 0;
    for (size_t i = 0; i < bounds_.size(); ++i) {
      running += buckets_[i].load(std::memory_order_relaxed);
      snapshot.cumulative.push_back(running);
    }
    running += buckets_[bounds_.size()].load(std::memory_order_relaxed);
    snapshot.count = running;
    snapshot.sum = static_cast<double>(sumNanos_.load(std::memory_order_relaxed)) / 1e9;
    return snapshot;
  }

 private:
  std::vector<double> bounds_;
  std::unique_ptr<std::atomic<std::uint64_t>[]> buckets_;  // the last one is above every bound
  std::atomic<std::uint64_t> sumNanos_{0};
};

}  // namespace backend::metrics
