// The desktop analytics service: the prerequisite check (a delay on the engine clock, then a
// worker thread that answers) and the events file in the data directory.

#include "platform/analytics/desktop_analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "platform/scratch_dir.h"

namespace {

using platform::AnalyticsParameter;
using platform::CheckStatus;
using platform::DesktopAnalytics;

class DesktopAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().StartCapture();
    engine.headless = true;  // each frame waits for the check in flight, as a headless run does
    engine.settings().Set("dataDir", dir.path().string());
    engine.settings().Set("analytics.checkDelaySeconds", 0.5);
  }

  // Starts a check whose answer is handed to the main thread, as the game does.
  void StartCheck() {
    auto& dispatcher = engine.dispatcher();
    const auto mainThread = std::this_thread::get_id();
    analytics->CheckAndFixDependenciesAsync([this, &dispatcher, mainThread](CheckStatus status) {
      const bool onMainThread = std::this_thread::get_id() == mainThread;
      dispatcher.Post([this, status, onMainThread] {
        answer = status;
        answeredOnMainThread = onMainThread;
      });
    });
  }

  std::vector<nlohmann::json> EventsOnDisk() const {
    std::ifstream in(dir.path() / DesktopAnalytics::kEventsFileName);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
  }

  ScratchDir dir;
  engine::Engine engine;
  // Made after the engine and gone before it: its destructor waits for a check in flight.
  std::unique_ptr<DesktopAnalytics> analytics = std::make_unique<DesktopAnalytics>();
  std::optional<CheckStatus> answer;
  bool answeredOnMainThread = true;
};

TEST_F(DesktopAnalyticsTest, Threads_CheckAnswersUsableFromAWorkerAfterTheDelay) {
  StartCheck();
  engine.RunFor(0.45);
  EXPECT_FALSE(answer.has_value()) << "answered before the delay";
  engine.RunFor(0.1);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, CheckStatus::Usable);
  EXPECT_FALSE(answeredOnMainThread);
}

TEST_F(DesktopAnalyticsTest, Threads_CheckAnswersStorageUnavailableWithoutAWritableDataDirectory) {
  std::ofstream(dir.path() / "plain-file") << "x";
  const struct {
    const char* name;
    std::string dataDir;  // empty: no setting, and the preference store has no file
  } cases[] = {
      {"no data directory", ""},
      {"data directory is a file", (dir.path() / "plain-file").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.settings().Set("dataDir", c.dataDir);
    answer.reset();
    StartCheck();
    engine.RunFor(0.6);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, CheckStatus::StorageUnavailable);
  }
}

TEST_F(DesktopAnalyticsTest, EveryEventIsAppendedToTheEventsFileInTheDataDirectory) {
  EXPECT_EQ(analytics->DefaultApp().eventsFile, dir.path() / "analytics_events.jsonl");
  engine.RunFor(1.0);
  analytics->LogEvent("GAME_spin_normal");
  analytics->LogEvent("SESSION_START", {AnalyticsParameter::Int("coin", 992), AnalyticsParameter::Int("session", 3)});

  const auto events = EventsOnDisk();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "GAME_spin_normal");
  EXPECT_EQ(events[0]["params"], nlohmann::json::array());
  EXPECT_NEAR(events[0]["runTime"].get<double>(), 1.0, 1e-3);
  EXPECT_EQ(events[1]["name"], "SESSION_START");
  EXPECT_EQ(events[1]["params"], nlohmann::json::parse(R"([{"name":"coin","kind":"int","value":992},
                                                           {"name":"session","kind":"int","value":3}])"));
}

TEST_F(DesktopAnalyticsTest, TheSizeSettingBoundsTheFile) {
  engine.settings().Set("analytics.maxFileBytes", 300);
  analytics->DefaultApp();
  for (int i = 0; i < 10; ++i) analytics->LogEvent("GAME_race_" + std::to_string(i));
  const auto file = dir.path() / DesktopAnalytics::kEventsFileName;
  auto rotated = file;
  rotated += ".1";
  EXPECT_LE(std::filesystem::file_size(file), 300u);
  EXPECT_TRUE(std::filesystem::exists(rotated));
  EXPECT_EQ(EventsOnDisk().back()["name"], "GAME_race_9");
}

TEST_F(DesktopAnalyticsTest, AnEventBeforeSetUpIsDroppedWithAnErrorLine) {
  analytics->LogEvent("GAME_spin_normal");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / DesktopAnalytics::kEventsFileName));
  EXPECT_TRUE(engine.log().ContainsText("not set up"));
}

}  // namespace
