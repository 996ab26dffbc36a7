// berrimax-math from the outside: its output for the shipped settings, its settings file and
// its messages for bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "slot/SlotMathematics.h"

namespace {

// The path comes from the build directory, so the tests run the tool built beside them and not one
// found on the PATH.
const std::string kTool = std::string(BERRIMAX_BINARY_DIR) + "/tools/berrimax-math";

// The status stays -1 when the tool could not be started or did not exit normally, so such a run
// can never pass for the 0 or 2 the tests expect.
struct ToolRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs the tool through the shell, where 2>&1 sends error messages into the one stream popen can
// read. The pipe is read to its end before pclose waits for the exit, so long output cannot leave
// the tool stuck on a full pipe.
ToolRun RunTool(const std::string& arguments) {
  ToolRun run;
  FILE* pipe = popen((kTool + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
  // WEXITSTATUS turns it back into 2.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A settings file of the test's own, removed at the end.
class SettingsFile {
 public:
  // The process id in the name keeps test programs running side by side off each other's files.
  SettingsFile(const std::string& name, const std::string& json)
      : path_(std::filesystem::temp_directory_path() /
              ("berrimax_math_test_" + std::to_string(getpid()) + "_" + name + ".json")) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // tool opens the file.
    std::ofstream(path_) << json;
  }
  // The file has to stay in scope until the RunTool call that reads it has returned.
  ~SettingsFile() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

class BerrimaxMath : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "berrimax-math is not built at " << kTool;
  }
};

TEST_F(BerrimaxMath, JsonGivesTheLibraryFiguresForEveryMode) {
  // Settings of the test's own, so that a change to the shipped file does not move the figures.
  SettingsFile file("json", R"({"slot": {"normalSymbols": 6, "vipSymbols": 4, "vvipSymbols": 3},
                               "race": {"cardFaces": 10}})");
  const ToolRun run = RunTool("--json --enumerate --settings " + file.path());
  ASSERT_EQ(run.status, 0) << run.output;
  // The parse throws on anything besides JSON, and since both streams are merged, a stray warning
  // from the tool fails the test too.
  const auto report = nlohmann::json::parse(run.output);
  ASSERT_EQ(report["modes"].size(), 3u);
  // Paired with the report by index, so the order here must be the order in which the tool lists
  // its modes.
  const struct {
    SlotGameType mode;
    int symbols;
  } modes[] = {{SlotGameType::NORMAL, 6}, {SlotGameType::VIP, 4}, {SlotGameType::VVIP, 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& m = report["modes"][i];
    const auto exact = SlotMathematics::ComputeFigures(modes[i].mode, modes[i].symbols);
    EXPECT_EQ(m["symbols"], modes[i].symbols);
    EXPECT_EQ(m["enumerationAgrees"], true);
    // Compared without a tolerance: the JSON library writes a double with enough digits to read
    // back the same value.
    EXPECT_EQ(m["exact"]["expectedWinInBets"].get<double>(), exact.expectedWinInBets);
    EXPECT_EQ(m["exact"]["coinsPerStakeUnit"].get<double>(), exact.coinsPerStakeUnit);
    EXPECT_EQ(m["counts"]["boards"], SlotMathematics::BoardCount(modes[i].symbols));
  }
  // Ten faces: Up wins on 5, draws on 1, so racing all five grows the pot by (2 * 5 + 1)^5 / 10^5.
  EXPECT_EQ(report["race"]["betterGuess"], "Up");
  // Index 4 is the fifth card. 11^5 and 10^5 share no factor, so the fraction reads 161051 /
  // 100000 whether or not the tool reduces it.
  EXPECT_EQ(report["race"]["cards"][4]["potMultiplier"]["numerator"], 161051u);
  EXPECT_EQ(report["race"]["cards"][4]["potMultiplier"]["denominator"], 100000u);
}

// The count is given as 2e5 and must come back as 200000 for each mode, not per thread.
TEST_F(BerrimaxMath, SimulationSitsBesideTheExactFigures) {
  const ToolRun run = RunTool("--json --simulate 2e5 --seed 3 --threads 2");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto report = nlohmann::json::parse(run.output);
  EXPECT_EQ(report["simulation"]["spinsPerMode"], 200000u);
  for (const auto& m : report["modes"]) {
    SCOPED_TRACE(m["mode"].get<std::string>());
    EXPECT_EQ(m["simulation"]["spins"], 200000u);
    // The bound works on both sides of zero: a distance of -4 passes, one of -4.1 fails.
    EXPECT_LE(std::abs(m["simulation"]["expectedWinInBets"]["distance"].get<double>()), 4);
  }
}

TEST_F(BerrimaxMath, TablesByDefault) {
  const ToolRun run = RunTool("");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* heading : {"NORMAL mode", "VIP mode", "VVIP mode", "RACE", "expected win", "share MID_HORIZONTAL"})
    EXPECT_NE(run.output.find(heading), std::string::npos) << heading;
  const ToolRun help = RunTool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: berrimax-math"), std::string::npos);
}

TEST_F(BerrimaxMath, BadInputIsRefusedWithAMessage) {
  const struct {
    const char* name;
    const char* settings;  // nullptr: no settings file of the case's own
    const char* arguments;
    const char* message;
  } cases[] = {
      {"unknown", nullptr, "--bogus", "unknown option \"--bogus\""},
      {"missing value", nullptr, "--simulate", "--simulate needs a value"},
      {"bad count", nullptr, "--simulate lots", "--simulate needs a number of spins"},
      {"zero threads", nullptr, "--simulate 10 --threads 0", "--threads needs a number"},
      {"no file", nullptr, "--settings /nonexistent/settings.json",
       "settings file /nonexistent/settings.json does not exist"},
      {"four faces", R"({"race": {"cardFaces": 4}})", "", "race.cardFaces"},
      {"no symbols", R"({"slot": {"vipSymbols": 0}})", "", "slot.vipSymbols"},
      {"words", R"({"slot": {"normalSymbols": "five"}})", "", "must be a whole number"},
      {"not an object", "[1, 2]", "", "is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string arguments = c.arguments;
    std::optional<SettingsFile> file;
    if (c.settings) {
      // The difference from the array's start is the case's index, so "four faces" writes a file
      // numbered 5; c must stay a reference for this to work. The optional outlives the if block,
      // which keeps the file in place while the tool runs.
      file.emplace(std::to_string(&c - cases), c.settings);
      arguments += " --settings " + file->path();
    }
    const ToolRun run = RunTool(arguments);
    // Exit code 2 is the tool's own refusal, distinct from RunTool's -1 and from the shell's 127
    // for a command it cannot find.
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
