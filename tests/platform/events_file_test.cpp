// The events file as a person or a script reads it: one JSON object a line, parameters in
// order with their kinds, and a size limit that moves a full file aside once.

#include "platform/analytics/events_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/analytics/event_line.h"
#include "platform/scratch_dir.h"

namespace {

using platform::AnalyticsParameter;

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::chrono::system_clock::time_point At(int year, unsigned month, unsigned day, int hours, int minutes, int seconds,
                                         int millis) {
  using namespace std::chrono;
  return sys_days{std::chrono::year{year} / month / day} + std::chrono::hours{hours} + std::chrono::minutes{minutes} +
         std::chrono::seconds{seconds} + milliseconds{millis};
}

TEST(EventLine, HoldsTimeNameAndEachParameterWithItsKindInOrder) {
  const std::string line = platform::FormatEventLine(
      At(2025, 5, 1, 9, 30, 12, 345), 3.5166666, "SESSION_START",
      {AnalyticsParameter::Int("coin", 1000), AnalyticsParameter::Int("session", 1),
       AnalyticsParameter::Text("error", "client_ban"), AnalyticsParameter::Double("x", 0.25)});
  EXPECT_EQ(line,
            R"({"time":"2025-05-01T09:30:12.345Z","runTime":3.517,"name":"SESSION_START","params":[)"
            R"({"name":"coin","kind":"int","value":1000},{"name":"session","kind":"int","value":1},)"
            R"({"name":"error","kind":"string","value":"client_ban"},{"name":"x","kind":"double","value":0.25}]})");
}

TEST(EventLine, StaysValidJsonForAnyValue) {
  const std::string line =
      platform::FormatEventLine(At(1999, 12, 31, 23, 59, 59, 999), 0, "LOGIN_short_nickname",
                                {AnalyticsParameter::Text("identifier", std::string("a\xff\"b\n", 5)),
                                 AnalyticsParameter::Double("nan", std::nan("")),
                                 AnalyticsParameter::Double("inf", -std::numeric_limits<double>::infinity()),
                                 AnalyticsParameter::Int("big", INT64_MAX)});
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const auto json = nlohmann::json::parse(line);
  EXPECT_EQ(json["time"], "1999-12-31T23:59:59.999Z");
  EXPECT_TRUE(json["params"].is_array());
  EXPECT_EQ(json["params"][0]["value"], "a\xEF\xBF\xBD\"b\n");  // the bad byte becomes U+FFFD
  EXPECT_EQ(json["params"][1]["value"], "nan");
  EXPECT_EQ(json["params"][2]["value"], "-inf");
  EXPECT_EQ(json["params"][3]["value"].get<std::int64_t>(), INT64_MAX);
  EXPECT_EQ(json["params"][1]["kind"], "double");
}

TEST(EventLine, NoParametersIsAnEmptyList) {
  const auto json =
      nlohmann::json::parse(platform::FormatEventLine(At(2025, 1, 1, 0, 0, 0, 0), 1, "GAME_hold_main", {}));
  EXPECT_EQ(json["name"], "GAME_hold_main");
  EXPECT_EQ(json["params"], nlohmann::json::array());
}

class EventsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { log.StartCapture(); }
  engine::Log log;
  ScratchDir dir;
};

TEST_F(EventsFileTest, AppendsOneLinePerEventCreatingTheFolder) {
  platform::EventsFile file(dir.path() / "sub" / "events.jsonl", 1 << 20);
  EXPECT_TRUE(file.Append("{\"n\":1}", log));
  EXPECT_TRUE(file.Append("{\"n\":2}", log));
  EXPECT_EQ(ReadLines(file.file()), (std::vector<std::string>{"{\"n\":1}", "{\"n\":2}"}));
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(EventsFileTest, AFullFileIsMovedAsideOnceAndNoLineIsLost) {
  // Lines of 10 bytes with their newline; 30 bytes hold three.
  platform::EventsFile file(dir.path() / "events.jsonl", 30);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(file.Append("line-" + std::to_string(i) + "...", log));
  EXPECT_EQ(ReadLines(file.rotatedFile()), (std::vector<std::string>{"line-0...", "line-1...", "line-2..."}));
  EXPECT_EQ(ReadLines(file.file()), (std::vector<std::string>{"line-3...", "line-4..."}));

  // The next time it is full, the older generation is replaced: two files at most.
  for (int i = 5; i < 7; ++i) ASSERT_TRUE(file.Append("line-" + std::to_string(i) + "...", log));
  EXPECT_EQ(ReadLines(file.rotatedFile()), (std::vector<std::string>{"line-3...", "line-4...", "line-5..."}));
  EXPECT_EQ(ReadLines(file.file()), (std::vector<std::string>{"line-6..."}));
}

TEST_F(EventsFileTest, ALineLongerThanTheLimitStillGoesIn) {
  platform::EventsFile file(dir.path() / "events.jsonl", 4);
  EXPECT_TRUE(file.Append("a long line", log));
  EXPECT_EQ(ReadLines(file.file()), (std::vector<std::string>{"a long line"}));
  EXPECT_FALSE(std::filesystem::exists(file.rotatedFile()));
}

TEST_F(EventsFileTest, AWriteFailureIsLoggedOnceAndNotFatal) {
  // The folder the file should live in is a plain file.
  std::ofstream(dir.path() / "blocker") << "x";
  platform::EventsFile file(dir.path() / "blocker" / "events.jsonl", 1 << 20);
  EXPECT_FALSE(file.Append("{}", log));
  EXPECT_FALSE(file.Append("{}", log));
  const auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].error);
  EXPECT_NE(lines[0].text.find("blocker"), std::string::npos) << lines[0].text;
}

// A full file that cannot be moved aside (here ".1" is a directory) once grew without bound;
// now appending stops, with one error line, until the file can be moved again.
TEST_F(EventsFileTest, AFullFileThatCannotBeMovedAsideStopsGrowing) {
  platform::EventsFile file(dir.path() / "events.jsonl", 30);
  std::filesystem::create_directory(file.rotatedFile());
  std::ofstream(file.rotatedFile() / "blocker") << "x";
  for (int i = 0; i < 20; ++i) file.Append("line-" + std::to_string(i % 10) + "...", log);
  EXPECT_LE(std::filesystem::file_size(file.file()), 30u);
  const auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].error);
  EXPECT_NE(lines[0].text.find(file.rotatedFile().string()), std::string::npos) << lines[0].text;

  // Once the way is clear the file is moved aside and events flow again.
  std::filesystem::remove_all(file.rotatedFile());
  EXPECT_TRUE(file.Append("line-x...", log));
  EXPECT_EQ(ReadLines(file.file()), (std::vector<std::string>{"line-x..."}));
  EXPECT_EQ(ReadLines(file.rotatedFile()).size(), 3u);
}

}  // namespace
