// The client's modes: asynchronous twins answer on a worker and count as work in flight; the
// writes of one table keep their order in their lane.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "platform/backend/fake_client.h"

namespace {

using platform::backend::Answer;
using platform::backend::Client;
using platform::backend::FakeClient;

// A fake whose row updates take longer the bigger the coin total, so that without their
// lane a later, smaller total would overtake an earlier one.
class SlowWritesClient : public FakeClient {
 public:
  using FakeClient::FakeClient;
  // Stops the work while the object is still a SlowWritesClient. Once this destructor has
  // finished, a late virtual call from a worker would no longer reach the override below.
  ~SlowWritesClient() override { StopWork(); }
  Answer UpdateRow(const std::string& table, const std::string& inDate, const std::string& ownerInDate,
                   const nlohmann::json& columns) override {
    // The sleep comes before the base call that records the write, so Calls() lists the writes in
    // the order they finished, not the order they were requested.
    std::this_thread::sleep_for(std::chrono::milliseconds(columns["coin"].get<int>()));
    return FakeClient::UpdateRow(table, inDate, ownerInDate, columns);
  }
};

TEST(BackendClientModes, AsyncTwinAnswersOnAWorkerAndAHeadlessFrameWaitsForIt) {
  engine::Engine engine;
  engine.headless = true;
  FakeClient fake(&engine.dispatcher());
  fake.Script("ServerTime", Answer::Success({{"utcTime", "2026-12-24T21:05:00.000Z"}}));
  const auto mainThread = std::this_thread::get_id();
  // Atomic because the callback sets it on the worker while the test reads it on the main thread.
  std::atomic<bool> onWorker = false;
  fake.AsyncServerTime([&](Answer answer) {
    onWorker = std::this_thread::get_id() != mainThread;
    // The answer is copied into the job, since the callback's parameter is gone by the time the
    // dispatcher runs it.
    engine.dispatcher().Post([&engine, answer] { engine.log().Info(answer.Body()["utcTime"].get<std::string>()); });
  });
  // Capturing can start after the call because the line is logged only when Step runs the posted
  // job.
  engine.log().StartCapture();
  engine.Step();
  EXPECT_TRUE(onWorker);
  EXPECT_TRUE(engine.log().ContainsLine("2026-12-24T21:05:00.000Z")) << "answered before the frame ran its dispatcher";
  EXPECT_EQ(engine.dispatcher().WorkInFlight(), 0);
}

TEST(BackendClientModes, AsyncRowWritesOfOneTableArriveInTheOrderMade) {
  SlowWritesClient client;
  // The totals double as delays in milliseconds. Run side by side, these writes would finish as 0,
  // 40, 100, 200; in their lane they keep 200, 100, 40, 0.
  for (int coin : {200, 100, 40, 0}) client.AsyncUpdateRow("user", "row", "owner", {{"coin", coin}}, nullptr);
  // Made last but without delay, so it is recorded first, while the "user" lane is still in its
  // 200 ms write.
  client.AsyncUpdateRow("Leaderboard", "other", "owner", {{"coin", 0}}, nullptr);
  client.WaitForWork();
  std::vector<int> userTotals;
  for (const auto& call : client.Calls())
    if (call.arguments["table"] == "user") userTotals.push_back(call.arguments["columns"]["coin"]);
  EXPECT_EQ(userTotals, (std::vector<int>{200, 100, 40, 0})) << "the row ends with the latest total";
  EXPECT_EQ(client.Calls().front().arguments["table"], "Leaderboard") << "another table does not wait for this one";
}

TEST(BackendClientModes, AnExceptionInAnAsyncCallAnswersAsAClientFailure) {
  FakeClient fake;
  // Empty until the callback runs, so the test can tell a missing answer from a failed one. The
  // mutex guards it between the callback and the test.
  std::optional<Answer> answer;
  std::mutex mutex;
  fake.Async([](Client&) -> Answer { throw std::runtime_error("boom"); },
             [&](Answer a) {
               std::lock_guard lock(mutex);
               answer = a;
             });
  fake.WaitForWork();
  std::lock_guard lock(mutex);
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->IsClientRequestFailure());
}

}  // namespace
