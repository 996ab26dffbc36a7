/*
 * Checks how Settings hands out JSON values as typed ones and how it turns down files it cannot
 * use. The first test merges one object and asks for its values as several types, each with a
 * fallback. The file test gives MergeFile one bad path after another and expects false, an error
 * line that names the file, and earlier settings left as they were.
 */
#include "engine/core/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A number the wanted type cannot hold reads as the fallback: a cast would be undefined.
TEST(Settings, NumbersOutsideTheWantedTypeReadAsTheFallback) {
  Settings settings;
  settings.Merge(json::parse(R"({"huge": 1e20, "half": 2.5, "whole": 7.0, "negative": -1, "big": 3000000000,
                                 "text": "5", "flag": true, "small": -1e20})"));
  EXPECT_EQ(settings.Get<int>("huge", 5), 5);
  EXPECT_EQ(settings.Get<int>("small", 5), 5);
  // 1e20 is also beyond 64 bits, whose largest signed value is about 9.2e18.
  EXPECT_EQ(settings.Get<std::int64_t>("huge", 5), 5);
  // A fraction is not cut to 2, while 7.0 is a whole number and reads as 7.
  EXPECT_EQ(settings.Get<int>("half", 5), 5);
  EXPECT_EQ(settings.Get<int>("whole", 5), 7);
  // Above the largest 32 bit int, 2147483647, but well within 64 bits.
  EXPECT_EQ(settings.Get<int>("big", 5), 5);
  EXPECT_EQ(settings.Get<std::int64_t>("big", 5), 3000000000);
  // A plain cast would wrap -1 round to the largest unsigned value.
  EXPECT_EQ(settings.Get<unsigned>("negative", 5u), 5u);
  EXPECT_EQ(settings.Get<int>("negative", 5), -1);
  EXPECT_EQ(settings.Get<int>("text", 5), 5);
  EXPECT_EQ(settings.Get<int>("flag", 5), 5);
  EXPECT_EQ(settings.Get<double>("huge", 0), 1e20);
  EXPECT_EQ(settings.Get<bool>("negative", true), true);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  ScratchDir scratch_;
  const fs::path dir_ = scratch_.path();
};

// Each of these once aborted or hung the start; now one line says what is wrong with which file.
TEST_F(SettingsFileTest, FilesThatAreNotSettingsAreRefusedInOneLine) {
  fs::create_directory(dir_ / "dir");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // The brackets balance, so this is well formed JSON and only its depth can be the reason to
  // refuse it.
  std::ofstream(dir_ / "deep") << std::string(100000, '[') << std::string(100000, ']');
  // Beyond the largest double, about 1.8e308.
  std::ofstream(dir_ / "overflow") << R"({"x": 1e400})";
  std::ofstream(dir_ / "array") << "[1]";
  const struct {
    fs::path file;
    const char* says;
  } cases[] = {
      {dir_ / "dir", "is a directory, not a regular file"},
      {dir_ / "fifo", "is a FIFO, not a regular file"},
      {"/dev/null", "is a character device, not a regular file"},
      {dir_ / "deep", "nests deeper than"},
      {dir_ / "overflow", "is not valid JSON (number overflow"},
      {dir_ / "array", "is not a JSON object"},
      {dir_ / "none", "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    Settings settings;
    settings.Set("kept", 1);
    std::string error;
    EXPECT_FALSE(settings.MergeFile(c.file, &error));
    // Searching backwards from position 0 matches only at the start, so this tests a prefix and
    // leaves the rest of the message open, such as the depth limit.
    EXPECT_EQ(error.rfind("settings file " + c.file.string() + " " + c.says, 0), 0u) << error;
    // The file is named once.
    EXPECT_EQ(error.find(c.file.string()), error.rfind(c.file.string())) << error;
    EXPECT_EQ(settings.Get<int>("kept", 0), 1);
  }
}

}  // namespace
}  // namespace engine
