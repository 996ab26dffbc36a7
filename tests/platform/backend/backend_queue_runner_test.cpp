// The scene's queue runner: starts the queue at load, polls it each frame, follows the
// application's pause, stops at quit and logs an exception raised inside the queue.

#include "platform/backend/backend_queue_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/engine.h"
#include "platform/backend/fake_client.h"

namespace {

using platform::backend::Answer;
using platform::backend::BackendQueueRunner;
using platform::backend::Client;
using platform::backend::FakeClient;

class BackendQueueRunnerTest : public ::testing::Test {
 protected:
  // The client is set after the component is added, and no frame is stepped here, so the first
  // test can see that the queue runs before any frame.
  void SetUp() override {
    engine.headless = true;
    engine.log().StartCapture();
    runner = engine::GameObject::Create("BackEnd")->AddComponent<BackendQueueRunner>();
    runner->SetClient(fake);
  }
  void EnqueueOwnRank() {
    fake->Queue().Enqueue([](Client& c) { return c.OwnRank("rank"); }, [this](Answer) { ++answers; });
  }

  // Declared before `fake`, whose initialiser takes the address of this engine's dispatcher;
  // members are built in declaration order.
  engine::Engine engine;
  std::shared_ptr<FakeClient> fake = std::make_shared<FakeClient>(&engine.dispatcher());
  BackendQueueRunner* runner = nullptr;
  int answers = 0;
};

TEST_F(BackendQueueRunnerTest, StartsAtLoadAndDeliversEachFrame) {
  EXPECT_TRUE(fake->Queue().IsRunning());
  EnqueueOwnRank();
  EnqueueOwnRank();
  // One frame delivers both waiting answers, not one per frame.
  engine.Step();
  EXPECT_EQ(answers, 2);
}

TEST_F(BackendQueueRunnerTest, FollowsThePauseAndStopsAtQuit) {
  engine.Pause(true);
  EXPECT_TRUE(fake->Queue().IsPaused());
  // A call queued during the pause is kept, not dropped: the count stays 0 after the paused frame
  // and becomes 1 after the resumed one.
  EnqueueOwnRank();
  engine.Step();
  EXPECT_EQ(answers, 0);
  engine.Pause(false);
  engine.Step();
  EXPECT_EQ(answers, 1);

  engine.Quit();
  EXPECT_FALSE(fake->Queue().IsRunning());
}

TEST_F(BackendQueueRunnerTest, WritesAnExceptionInsideTheQueueToTheLog) {
  // The return type is spelled out because a lambda that only throws would be deduced as void.
  fake->Queue().Enqueue([](Client&) -> Answer { throw std::runtime_error("bad row"); }, nullptr);
  engine.Step();
  EXPECT_TRUE(engine.log().ContainsText("back-end queue: exception: bad row"));
  EnqueueOwnRank();
  engine.Step();
  EXPECT_EQ(answers, 1) << "the queue goes on";
}

}  // namespace
