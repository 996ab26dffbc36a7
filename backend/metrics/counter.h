// A counter that many request threads bump at once: spread over a few cache lines, so threads
// rarely touch the same one, and added up only when the figures are read.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace backend::metrics {

class Counter {
 public:
  void Add(std::uint64_t amount = 1) {
    shards_[std::hash<std::thread::id>{}(std::this_thread::get_id()) % kShards].value.fetch_add(
        amount, std::memory_order_relaxed);
  }

  std::uint64_t Value() const {
    std::uint64_t total = 0;
    for (const Shard& shard : shards_) total += shard.value.load(std::memory_order_relaxed);
    return total;
  }

 private:
  static constexpr size_t kShards = 8;
  struct alignas(64) Shard {
    std::atomic<std::uint64_t> value{0};
  };
  std::array<Shard, kShards> shards_;
};

}  // namespace backend::metrics
