// The request queue: requests one after another on its worker, answers handed to the main
// thread in order by Poll, start/pause/resume/stop, exceptions reported, and the work in
// flight a headless frame waits for.

#include "platform/backend/request_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/engine.h"
#include "platform/backend/fake_client.h"

namespace {

using platform::backend::Answer;
using platform::backend::Client;
using platform::backend::FakeClient;
using platform::backend::RequestQueue;

class RequestQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.headless = true; }

  // Queues a request that answers `n` in its body after `sleepMs` on the worker.
  void EnqueueNumbered(int n, int sleepMs = 0) {
    queue().Enqueue(
        [n, sleepMs, this](Client&) {
          if (sleepMs) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
          workerThreadSeen = std::this_thread::get_id() != mainThread;
          return Answer::Success({{"n", n}});
        },
        [this](Answer answer) {
          EXPECT_EQ(std::this_thread::get_id(), mainThread) << "answers come on the main thread";
          delivered.push_back(answer.Body()["n"].get<int>());
        });
  }
  RequestQueue& queue() { return fake.Queue(); }

  engine::Engine engine;
  FakeClient fake{&engine.dispatcher()};
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<bool> workerThreadSeen = false;
  std::vector<int> delivered;
};

TEST_F(RequestQueueTest, AnswersReachTheMainThreadInRequestOrderOnlyWhenPolled) {
  queue().Start();
  EnqueueNumbered(1, 30);  // the slow first one still answers first
  EnqueueNumbered(2);
  EnqueueNumbered(3);
  engine.Step();  // a headless frame waits until all three have answered...
  EXPECT_TRUE(delivered.empty()) << "...but nothing is delivered before Poll";
  EXPECT_EQ(queue().ReadyCount(), 3u);
  queue().Poll();
  EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(workerThreadSeen);
}

TEST_F(RequestQueueTest, HeldUntilStartedAndWhilePausedWithoutHoldingTheFrames) {
  EnqueueNumbered(1);
  const auto before = std::chrono::steady_clock::now();
  engine.Step();  // not started: nothing is counted as work, so the frame does not wait
  queue().Poll();
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(queue().WaitingCount(), 1u);

  queue().Start();  // the held one runs once started
  engine.Step();
  queue().Poll();
  EXPECT_EQ(delivered, (std::vector<int>{1}));

  // Paused while idle, so no request can slip in between the start and the pause.
  queue().Pause();
  EnqueueNumbered(2);
  engine.Step();
  queue().Poll();
  EXPECT_EQ(delivered, (std::vector<int>{1})) << "paused: nothing runs";
  EXPECT_EQ(queue().WaitingCount(), 1u);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)) << "held requests hold no frame";

  queue().Resume();
  engine.Step();
  queue().Poll();
  EXPECT_EQ(delivered, (std::vector<int>{1, 2}));
}

TEST_F(RequestQueueTest, StopDropsWhatIsLeftAndAStartBeginsAgain) {
  queue().Start();
  queue().Pause();
  EnqueueNumbered(1);
  EnqueueNumbered(2);
  queue().Stop();
  EXPECT_FALSE(queue().IsRunning());
  EXPECT_EQ(queue().WaitingCount(), 0u);
  EXPECT_EQ(engine.dispatcher().WorkInFlight(), 0);
  queue().Poll();
  EXPECT_TRUE(delivered.empty());

  queue().Start();
  EnqueueNumbered(3);
  engine.Step();
  queue().Poll();
  EXPECT_EQ(delivered, (std::vector<int>{3}));
}

TEST_F(RequestQueueTest, ExceptionsInsideTheQueueAreReportedAndTheQueueGoesOn) {
  std::vector<std::string> reported;
  queue().SetExceptionHandler([&](const std::string& what) { reported.push_back(what); });
  queue().Start();
  std::optional<Answer> thrownAnswer;
  queue().Enqueue([](Client&) -> Answer { throw std::runtime_error("row parser broke"); },
                  [&](Answer answer) { thrownAnswer = answer; });
  queue().Enqueue([](Client&) { return Answer::Success(); }, [](Answer) { throw std::runtime_error("handler broke"); });
  EnqueueNumbered(3);
  engine.Step();
  queue().Poll();
  EXPECT_EQ(reported, (std::vector<std::string>{"row parser broke", "handler broke"}));
  ASSERT_TRUE(thrownAnswer.has_value());
  EXPECT_TRUE(thrownAnswer->IsClientRequestFailure());
  EXPECT_EQ(delivered, (std::vector<int>{3}));
}

}  // namespace
