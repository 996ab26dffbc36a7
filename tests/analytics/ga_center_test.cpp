// GACenter: event names, the parameters of each logging form, the readiness of the service
// and the start-of-run event with the run count.

#include <gtest/gtest.h>

#include "analytics/GACenter.h"
#include "platform/analytics/fake_analytics.h"
#include "support/game_test.h"

namespace {

using platform::AnalyticsParameter;
using platform::CheckStatus;
using Vantrel::GACenter;
using CATEGORY = GACenter::CATEGORY;

// Joins the shared GACenter to a fake service that records events and holds its checks until a
// test answers them. A test can therefore stop before the check, between the answer and the frame
// that takes it over, or after both.
class GACenterTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ga->SetService(fake);
    // Both flags live on the shared instance and would otherwise carry over from the test before.
    ga->passDependency = false;
    ga->bSendStartSessionLog = false;
  }
  // The shared instance outlives the test, so it must let go of this test's fake.
  void TearDown() override { ga->SetService(nullptr); }

  // The check answered on the service's thread, then handed over on the next frame.
  void Answer(CheckStatus status) {
    fake->CompleteChecks(status);
    Step();
  }
  // Success also sends the start-of-run event, so tests that compare other events clear the list
  // after this call.
  void BecomeUsable() {
    ga->CheckDependency();
    Answer(CheckStatus::Usable);
  }

  GACenter* ga = GACenter::Instance();
  GameProperty* property = GameProperty::Instance();
  // Held here as well as by GACenter, so a test can read the events recorded through it.
  std::shared_ptr<platform::FakeAnalytics> fake = std::make_shared<platform::FakeAnalytics>();
};

TEST_F(GACenterTest, EventNameIsTheMemberNameAnUnderscoreAndTheActionUnchanged) {
  const struct {
    CATEGORY category;
    std::string action;
    const char* name;
  } cases[] = {
      {CATEGORY::GAME, "hold_main", "GAME_hold_main"},
      {CATEGORY::ADS, "ShowReward", "ADS_ShowReward"},
      {CATEGORY::IAP, "buy_try", "IAP_buy_try"},
      {CATEGORY::GAME, "race_" + std::to_string(2), "GAME_race_2"},
      {CATEGORY::REVIEW, "request_errorInvalidTicket", "REVIEW_request_errorInvalidTicket"},
      {CATEGORY::LOGIN, "sucess_google_pre", "LOGIN_sucess_google_pre"},
      {CATEGORY::PROMOTION, "corvane_quit", "PROMOTION_corvane_quit"},
      {CATEGORY::UI, " odd Case ", "UI_ odd Case "},
  };
  BecomeUsable();
  // Removes the start event that BecomeUsable has just caused.
  fake->events.clear();
  for (const auto& c : cases) ga->LogEvent(c.category, c.action);
  std::vector<std::string> expected;
  for (const auto& c : cases) expected.push_back(c.name);
  // Comparing whole lists checks the order too. The last case shows that spaces and letter case
  // survive: " odd Case " becomes "UI_ odd Case ".
  EXPECT_EQ(fake->EventNames(), expected);
}

// Pins number and name together. A member put between GAME and IAP, for example, would move IAP
// from 3 to 4 and shift those after it.
TEST_F(GACenterTest, CategoriesKeepTheirNamesAndValues) {
  const struct {
    CATEGORY category;
    int value;
    const char* name;
  } cases[] = {
      {CATEGORY::UI, 0, "UI"},
      {CATEGORY::ADS, 1, "ADS"},
      {CATEGORY::GAME, 2, "GAME"},
      {CATEGORY::IAP, 3, "IAP"},
      {CATEGORY::SESSION, 4, "SESSION"},
      {CATEGORY::SYSTEM, 5, "SYSTEM"},
      {CATEGORY::RATE, 6, "RATE"},
      {CATEGORY::TEAM, 7, "TEAM"},
      {CATEGORY::PROLOGUE, 8, "PROLOGUE"},
      {CATEGORY::GPG, 9, "GPG"},
      {CATEGORY::SKIN, 10, "SKIN"},
      {CATEGORY::STUDENT, 11, "STUDENT"},
      {CATEGORY::BATTLE, 12, "BATTLE"},
      {CATEGORY::LOGIN, 13, "LOGIN"},
      {CATEGORY::REVIEW, 14, "REVIEW"},
      {CATEGORY::PROMOTION, 15, "PROMOTION"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.category), c.value);
    EXPECT_EQ(GACenter::CategoryName(c.category), c.name);
  }
}

TEST_F(GACenterTest, Threads_EventsBeforeTheCheckCompletesAreDroppedAndAfterItSent) {
  ga->LogEvent(CATEGORY::GAME, "spin_normal");  // before any check
  ga->CheckDependency();
  ga->LogEvent(CATEGORY::GAME, "spin_vip");  // check under way
  fake->CompleteChecks(CheckStatus::Usable);
  // Answered on the service's thread: nothing changes until the main thread takes it over.
  EXPECT_FALSE(ga->passDependency);
  // The run is not counted before the main thread has taken the answer over either.
  EXPECT_EQ(property->GetSessionCount(), 0);
  ga->LogEvent(CATEGORY::GAME, "spin_vvip");
  EXPECT_TRUE(fake->events.empty());

  Step();
  EXPECT_TRUE(ga->passDependency);
  ga->LogEvent(CATEGORY::GAME, "spin_normal");
  // The three earlier spins stay lost; they are not sent late. The start event comes first because
  // it goes out while the answer is being taken over.
  EXPECT_EQ(fake->EventNames(), (std::vector<std::string>{"SESSION_FIRST_START", "GAME_spin_normal"}));
  EXPECT_EQ(fake->defaultAppCalls, 1);
}

// With a session count of 0 the run is reported as the first one, and the count then becomes 1.
TEST_F(GACenterTest, TheFirstCountedRunSendsFirstStartWithoutParameters) {
  BecomeUsable();
  ASSERT_EQ(fake->events.size(), 1u);
  EXPECT_EQ(fake->events[0].name, "SESSION_FIRST_START");
  EXPECT_TRUE(fake->events[0].parameters.empty());
  EXPECT_EQ(property->GetSessionCount(), 1);
  EXPECT_TRUE(ga->bSendStartSessionLog);
  EXPECT_TRUE(Logged("Analytics is ready"));
}

TEST_F(GACenterTest, ALaterRunSendsStartWithTheTotalsInOrderBeforeItIsCounted) {
  // A count of 1 selects SESSION_START instead of SESSION_FIRST_START.
  property->AddSessionCount();  // one earlier run
  property->SetCoin(1234, false);
  property->AddRaceWinCount();
  property->AddRaceWinCount();
  for (int i = 0; i < 3; ++i) property->AddSpinCount();

  BecomeUsable();
  ASSERT_EQ(fake->events.size(), 1u);
  EXPECT_EQ(fake->events[0].name, "SESSION_START");
  // The vectors are compared position by position, so the order of the parameters matters.
  // "session" is 1 because the event is built before this run is added; the count reaches 2
  // afterwards.
  EXPECT_EQ(fake->events[0].parameters,
            (std::vector<AnalyticsParameter>{
                AnalyticsParameter::Int("coin", 1234), AnalyticsParameter::Int("session", 1),
                AnalyticsParameter::Int("race_win", 2), AnalyticsParameter::Int("spin_count", 3)}));
  EXPECT_EQ(property->GetSessionCount(), 2);
}

TEST_F(GACenterTest, TheStartOfTheRunIsSentAndCountedOnce) {
  // Two checks answered usable (the login panel started twice) and a second explicit call.
  ga->CheckDependency();
  ga->CheckDependency();
  // One answer completes both waiting checks, so the start of the run is reached twice and has to
  // be held to one event.
  Answer(CheckStatus::Usable);
  ga->SendStartSessionLog();
  ga->CheckDependency();  // usable already: no new check
  // No waiting check shows that the last CheckDependency returned without asking the service
  // again.
  EXPECT_EQ(fake->pendingChecks(), 0u);
  EXPECT_EQ(fake->EventNames(), (std::vector<std::string>{"SESSION_FIRST_START"}));
  EXPECT_EQ(property->GetSessionCount(), 1);
}

TEST_F(GACenterTest, AFailedCheckKeepsEventsDroppedUntilAnotherCheckSucceeds) {
  ga->CheckDependency();
  Answer(CheckStatus::StorageUnavailable);
  EXPECT_FALSE(ga->passDependency);
  EXPECT_TRUE(Logged("StorageUnavailable"));
  ga->LogEvent(CATEGORY::GAME, "spin_normal");
  // Asking for the start event directly does not get round the missing service: nothing is sent
  // and nothing counted.
  ga->SendStartSessionLog();
  EXPECT_TRUE(fake->events.empty());
  EXPECT_EQ(property->GetSessionCount(), 0) << "a run without analytics is not counted";

  BecomeUsable();  // the login panel starts again
  ga->LogEvent(CATEGORY::GAME, "spin_normal");
  // The failed check left the session count at 0, so the run is still reported as the first.
  EXPECT_EQ(fake->EventNames(), (std::vector<std::string>{"SESSION_FIRST_START", "GAME_spin_normal"}));
}

TEST_F(GACenterTest, EachLoggingFormSendsItsParameter) {
  BecomeUsable();
  fake->events.clear();
  ga->LogEventWithString(CATEGORY::IAP, "buy_try", "code", "coin_pack_1");
  ga->LogEventWithValue(CATEGORY::GAME, "level", "value", -7);
  ga->LogEventWithFloat(CATEGORY::GAME, "ratio", "value", 0.1f);
  ga->LogEventWithParams(CATEGORY::GAME, "totals", {AnalyticsParameter::Int("a", 1), AnalyticsParameter::Int("b", 2)});
  // This form sends the name as given, with no category prefix. The achievement form below uses a
  // fixed event name and puts its argument in "achievement_id".
  ga->LogEmbededEvent("Custom_Name");
  ga->LogUnlockAchivementEvent("first_win");

  // 0.1f widened to double is about 0.1000000015, not 0.1, so the expected value has to start from
  // the float as well.
  const std::vector<platform::FakeAnalytics::Event> expected = {
      {"IAP_buy_try", {AnalyticsParameter::Text("code", "coin_pack_1")}},
      {"GAME_level", {AnalyticsParameter::Int("value", -7)}},
      {"GAME_ratio", {AnalyticsParameter::Double("value", static_cast<double>(0.1f))}},  // widened, not re-rounded
      {"GAME_totals", {AnalyticsParameter::Int("a", 1), AnalyticsParameter::Int("b", 2)}},
      {"Custom_Name", {}},
      {"unlock_achievement", {AnalyticsParameter::Text("achievement_id", "first_win")}},
  };
  // Must stop here on a mismatch, since the loop indexes both lists by the same number.
  ASSERT_EQ(fake->events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(fake->events[i].name, expected[i].name);
    EXPECT_EQ(fake->events[i].parameters, expected[i].parameters);
  }
}

}  // namespace
