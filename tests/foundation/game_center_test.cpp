#include <gtest/gtest.h>

#include <thread>

#include "foundation/GameCenter.h"
#include "support/game_test.h"

namespace {

using GameCenterTest = GameTest;

TEST_F(GameCenterTest, ServerBasedNowAddsWholeSecondsSinceStart) {
  GameCenter* center = GameCenter::Instance();
  EXPECT_EQ(center->RealtimeServerTimestamp(), 0);  // before any login: seconds since start
  RunFor(1.5);
  EXPECT_EQ(center->RealtimeServerTimestamp(), 1);  // truncated

  // The elapsed time counts from start, not from when the stamp arrived.
  GameCenter::serverTimeStamp = 1700000000;
  EXPECT_EQ(center->RealtimeServerTimestamp(), 1700000001);
  RunFor(0.5);
  EXPECT_EQ(center->RealtimeServerTimestamp(), 1700000002);
}

TEST_F(GameCenterTest, StampWrittenOnAnotherThread) {
  std::thread answer([] { GameCenter::serverTimeStamp = 1234; });
  answer.join();
  EXPECT_EQ(GameCenter::Instance()->RealtimeServerTimestamp(), 1234);
}

}  // namespace
