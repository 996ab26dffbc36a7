// The readiness probe answers within its deadline even when a store hangs, and callers that
// arrive while a probe is in flight share the next one instead of piling up probes.
#include "backend/readiness_probe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>

namespace backend_test {
namespace {

using backend::ReadinessProbe;
using backend::storage::Probe;
using namespace std::chrono_literals;

// A store that answers only when the test lets it.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  std::atomic<int> probes{0};

  std::vector<Probe> Wait() {
    ++probes;
    std::unique_lock lock(mutex);
    opened.wait(lock, [&] { return open; });
    return {Probe{"database", true, 0.001}};
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    opened.notify_all();
  }
};

TEST(ReadinessProbe, AHangingStoreIsNotReadyByTheDeadlineAndLaterCallersShareOneProbe) {
  Gate gate;
  {
    ReadinessProbe probe([&] { return gate.Wait(); });
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(probe.Run(100ms).has_value());
    EXPECT_GE(std::chrono::steady_clock::now() - started, 100ms);
    // Eight callers while the first probe still hangs: one more probe waits for them all.
    std::vector<std::future<bool>> callers;
    std::latch running(8);
    for (int i = 0; i < 8; ++i) {
      callers.push_back(std::async(std::launch::async, [&] {
        running.count_down();
        return probe.Run(60s).has_value();
      }));
    }
    running.wait();
    std::this_thread::sleep_for(200ms);  // from count_down into Run is a few instructions
    gate.Open();
    for (auto& caller : callers) EXPECT_TRUE(caller.get());
    EXPECT_EQ(gate.probes.load(), 2);
    auto answer = probe.Run(60s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->at(0).name, "database");
  }  // the probe's thread is joined here
}

}  // namespace
}  // namespace backend_test
