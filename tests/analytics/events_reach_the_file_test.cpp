// The whole way from the game's calls to the desktop services' files: the check on its worker
// thread, the events file in the data directory, and the rating dialog pressed by name.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "analytics/GACenter.h"
#include "analytics/InappReviewManager.h"
#include "engine/ui/button.h"
#include "platform/analytics/desktop_analytics.h"
#include "platform/review/desktop_review.h"
#include "platform/scratch_dir.h"
#include "support/game_test.h"

namespace {

using Vantrel::GACenter;
using CATEGORY = GACenter::CATEGORY;

// Puts the desktop services behind the game's own calls, with a scratch directory for their files.
// The tests then read those files back instead of asking a fake what it received.
class EventsReachTheFileTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.headless = true;
    // Set before the services are made, so that their files go to the scratch directory.
    engine.settings().Set("dataDir", dir.path().string());
    ga->SetService(std::make_shared<platform::DesktopAnalytics>());
    // GACenter is one instance shared by all tests, so flags left by an earlier test are cleared
    // here.
    ga->passDependency = false;
    ga->bSendStartSessionLog = false;
    InappReviewManager::SetReviewService(std::make_shared<platform::DesktopReviewService>());
  }
  // The desktop service waits for its check here, while the engine still runs.
  void TearDown() override {
    ga->SetService(nullptr);
    InappReviewManager::SetReviewService(nullptr);
  }

  // The file holds one JSON object per line, in order of writing. A file that does not exist gives
  // an empty list; a line that is not JSON throws and fails the test.
  std::vector<std::string> NamesOnDisk() const {
    std::ifstream in(dir.path() / "analytics_events.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    return names;
  }
  void Click(const char* name) {
    // The ASSERT returns before the null object would be used.
    auto* object = engine.scene().Find(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_TRUE(object->GetComponent<engine::Button>()->Click()) << name;
  }

  ScratchDir dir;
  GACenter* ga = GACenter::Instance();
};

TEST_F(EventsReachTheFileTest, Threads_EventsAfterTheCheckAreWrittenInOrder) {
  ga->CheckDependency();
  ga->LogEvent(CATEGORY::GAME, "spin_normal");  // too early: dropped
  // Gives the worker thread time to finish and the main thread frames in which to take the result
  // over.
  RunFor(0.6);
  ASSERT_TRUE(ga->passDependency);
  ga->LogEvent(CATEGORY::GAME, "spin_normal");
  ga->LogEvent(CATEGORY::GAME, "hold_main");
  // The early spin left no line: it was dropped, not kept for later, so spin_normal appears once
  // and after the start event.
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"SESSION_FIRST_START", "GAME_spin_normal", "GAME_hold_main"}));
  EXPECT_EQ(GameProperty::Instance()->GetSessionCount(), 1);
}

TEST_F(EventsReachTheFileTest, Threads_ARatingInTheDialogIsReportedAndKept) {
  ga->CheckDependency();
  RunFor(0.6);
  auto* manager = MakeObject("InappReviewManager")->AddComponent<InappReviewManager>();
  manager->ShowAndroidReview();
  // The sequence needs some frames to bring up the dialog before its buttons can be found by name.
  RunFor(0.1);
  Click("ReviewStar5");
  Click("ReviewSubmitButton");
  RunFor(0.1);
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"SESSION_FIRST_START", "REVIEW_start", "REVIEW_native_success"}));
  // The rating goes to a file of its own, and the fifth star is kept as the number 5.
  std::ifstream in(dir.path() / "review.json");
  ASSERT_TRUE(in);
  EXPECT_EQ(nlohmann::json::parse(in)["stars"], 5);
}

}  // namespace
