// The fake back-end client that game tests script: answers in order, the last repeating,
// every call recorded with its arguments, the real asynchronous and queued modes.

#include "platform/backend/fake_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"

namespace {

using platform::backend::Answer;
using platform::backend::FakeClient;

TEST(FakeBackendClient, ScriptedAnswersComeInOrderAndTheLastRepeatsUntilReplaced) {
  FakeClient fake;
  fake.Script("GuestLogin", Answer::Failure("401", "BadUnauthorizedException", "bad"));
  fake.Script("GuestLogin", Answer::Success({{"inDate", "a1"}}));
  // Two answers are scripted and three calls made: the first takes the 401, the second the
  // success, and the third gets the success again because it was the last.
  EXPECT_EQ(fake.GuestLogin("n").StatusCode(), "401");
  EXPECT_TRUE(fake.GuestLogin("n").IsSuccess());
  EXPECT_TRUE(fake.GuestLogin("n").IsSuccess());
  // By now only the repeating success is left. The new script takes its place at once, so the very
  // next call gets the 503.
  fake.Script("GuestLogin", Answer::Failure("503", "ServiceUnavailable", "maintenance"));
  EXPECT_TRUE(fake.GuestLogin("n").IsMaintenance()) << "a new script replaces the repeating answer";
  EXPECT_TRUE(fake.ServerTime().IsSuccess()) << "unscripted: success with an empty body";
  EXPECT_EQ(fake.ServerTime().Body(), nlohmann::json::object());
}

TEST(FakeBackendClient, RecordsEveryCallWithItsArguments) {
  FakeClient fake;
  fake.GuestLogin("1.0.1(31)_guest");
  // Operations that take no arguments are recorded too, and CallNames keeps the order of the
  // calls.
  fake.DeleteGuestIdentity();
  fake.UpdateRow("user", "row-1", "owner-1", {{"coin", 5}});
  fake.RankList("rank-id", 20, 40);
  EXPECT_EQ(fake.CallNames(), (std::vector<std::string>{"GuestLogin", "DeleteGuestIdentity", "UpdateRow", "RankList"}));
  EXPECT_EQ(fake.LastArguments("GuestLogin")["note"], "1.0.1(31)_guest");
  EXPECT_EQ(
      fake.LastArguments("UpdateRow"),
      (nlohmann::json{{"table", "user"}, {"inDate", "row-1"}, {"ownerInDate", "owner-1"}, {"columns", {{"coin", 5}}}}));
  EXPECT_EQ(fake.LastArguments("RankList")["offset"], 40);
  // An operation that was not called gives JSON null, so a test can ask without checking first.
  EXPECT_TRUE(fake.LastArguments("OwnRank").is_null());
  EXPECT_EQ(fake.CallCount("GuestLogin"), 1);
}

TEST(FakeBackendClient, InitializeAnswersOnAWorkerAndCreatedNicknameSticks) {
  engine::Engine engine;
  engine.headless = true;
  FakeClient fake(&engine.dispatcher());
  EXPECT_FALSE(fake.IsInitialized());
  const auto mainThread = std::this_thread::get_id();
  // Plain bools are enough: the worker writes them before Step returns, and the test reads them
  // afterwards.
  bool onWorker = false, success = false;
  fake.Initialize([&](Answer answer) {
    onWorker = std::this_thread::get_id() != mainThread;
    success = answer.IsSuccess();
  });
  engine.Step();  // a headless frame waits for the answer
  EXPECT_TRUE(onWorker);
  EXPECT_TRUE(success);
  EXPECT_TRUE(fake.IsInitialized());

  EXPECT_FALSE(fake.Nickname().has_value());
  // A refused name must not be kept, so the nickname is still empty after this 409.
  fake.Script("CreateNickname", Answer::Failure("409", "DuplicatedParameterException", "taken"));
  fake.CreateNickname("Zoe");
  EXPECT_FALSE(fake.Nickname().has_value());
  // Replaces the 409, which would otherwise repeat. The same call now succeeds, and the fake keeps
  // "Zoe" from the argument, as the scripted answer carries no name.
  fake.Script("CreateNickname", Answer::Success());
  fake.CreateNickname("Zoe");
  EXPECT_EQ(fake.Nickname(), "Zoe");
}

}  // namespace
