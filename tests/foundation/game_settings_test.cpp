/*
 * Loads the shipped settings, alone or with a user's JSON file on top, and checks both what ends
 * up in engine::Settings and what is logged. The user's file is merged key by key, but its prefs
 * section is ignored and a value that breaks a rule is dropped, with an error line in the log. A
 * file that is missing, malformed or not an object makes LoadGameSettings return false with a
 * message, while the shipped values stay loaded. User files are written into a temporary directory
 * named after the running test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "foundation/GameSettings.h"

namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed to the loader.
    std::ofstream(path) << text;
    return path;
  }
  void SetUp() override {
    // The test's name in the path keeps tests that run at the same time from removing each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("berrimax-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  // Shared by the tests that do not look at log lines; those that count lines make their own log
  // for each case, so that it starts empty.
  engine::Log log_;
};

TEST_F(GameSettingsTest, ShippedDefaultsHoldTheIntegrityKeys) {
  engine::Settings settings;
  std::string error;
  ASSERT_TRUE(LoadGameSettings(settings, log_, std::nullopt, &error)) << error;
  const auto key = settings.Get<std::string>("prefs.privateKey", "");
  const auto salts = settings.Get<std::vector<std::string>>("prefs.saltKeys", {});
  // An empty string passes this test as well, so the length is checked separately for each key.
  auto alnum = [](const std::string& s) {
    return s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos;
  };
  EXPECT_EQ(key.size(), 20u);
  EXPECT_TRUE(alnum(key)) << key;
  ASSERT_EQ(salts.size(), 5u);
  for (const auto& salt : salts) {
    EXPECT_EQ(salt.size(), 8u);
    EXPECT_TRUE(alnum(salt)) << salt;
  }
}

TEST_F(GameSettingsTest, UserFileOverridesKeyByKey) {
  engine::Settings settings;
  // The file names one entry of links and one key of its own: the first replaces just that entry
  // and leaves its neighbour storeApp, the second is taken over as it is.
  const auto user = Write("user.json", R"({"links": {"storeWeb": "https://example.org/"}, "extra": 3})");
  ASSERT_TRUE(LoadGameSettings(settings, log_, user));
  EXPECT_EQ(settings.Get<std::string>("links.storeWeb", ""), "https://example.org/");
  EXPECT_NE(settings.Get<std::string>("links.storeApp", ""), "");  // kept
  EXPECT_EQ(settings.Get<int>("extra", 0), 3);
}

// A player's file that could replace the integrity keys could make any hand edit verify.
TEST_F(GameSettingsTest, IntegrityKeysComeOnlyFromTheShippedFile) {
  engine::Settings shipped;
  ASSERT_TRUE(LoadGameSettings(shipped, log_));
  // The attempts replace the keys, null one of them, null the whole section and put a number in
  // its place; null matters because in a JSON merge patch it means removal. The debug flag in each
  // shows that the rest of the file is still used.
  const char* attempts[] = {
      R"({"prefs": {"privateKey": "AAAAAAAAAAAAAAAAAAAA", "saltKeys": ["a", "b"]}, "debug": true})",
      R"({"prefs": {"saltKeys": null}, "debug": true})",
      R"({"prefs": null, "debug": true})",
      R"({"prefs": 5, "debug": true})",
  };
  for (const char* text : attempts) {
    SCOPED_TRACE(text);
    engine::Settings settings;
    engine::Log log;
    log.StartCapture();
    ASSERT_TRUE(LoadGameSettings(settings, log, Write("user.json", text)));
    // The whole section is compared with a load without a user file, so an added, changed or lost
    // key would show.
    EXPECT_EQ(settings.values()["prefs"], shipped.values()["prefs"]);
    EXPECT_TRUE(settings.Get<bool>("debug", false));  // the rest of the file counts
    const auto lines = log.Captured();
    // One line per file, even for the first attempt, which sets two keys. The assertion also
    // guards lines[0] below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_NE(lines[0].text.find((dir_ / "user.json").string()), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("prefs."), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("ignored"), std::string::npos) << lines[0].text;
  }
}

// One rule for a bad value: one error line naming the key and what it must be, then the
// game's built-in default (the key reads as absent).
TEST_F(GameSettingsTest, BadValuesAreReportedByKeyAndTheDefaultIsUsed) {
  // The cases cover values outside the range, a number too large for an integer, a fraction, a
  // wrong type, and a section that is not an object, which is reported under the section's own
  // name. Texts that stop at "from" or "to" leave the limit that follows open.
  const struct {
    const char* text;
    const char* key;
    const char* mustBe;
  } cases[] = {
      {R"({"slot": {"normalSymbols": 0}})", "slot.normalSymbols", "must be a whole number from 1 to 50"},
      {R"({"slot": {"vipSymbols": -4}})", "slot.vipSymbols", "must be a whole number from 1 to 50"},
      {R"({"slot": {"vvipSymbols": 1000000000}})", "slot.vvipSymbols", "must be a whole number from 1 to 50"},
      {R"({"slot": {"normalSymbols": 1e20}})", "slot.normalSymbols", "must be a whole number from 1 to 50"},
      {R"({"slot": {"normalSymbols": 2.5}})", "slot.normalSymbols", "must be a whole number from 1 to 50"},
      {R"({"slot": {"normalSymbols": "five"}})", "slot.normalSymbols", "must be a whole number from 1 to 50"},
      {R"({"race": {"cardFaces": 4}})", "race.cardFaces", "must be a whole number from 5 to 1000"},
      {R"({"race": {"cardFaces": 1000000000}})", "race.cardFaces", "must be a whole number from 5 to 1000"},
      {R"({"debug": "yes"})", "debug", "must be true or false"},
      {R"({"links": {"storeWeb": 7}})", "links.storeWeb", "must be text"},
      {R"({"analytics": {"maxFileBytes": -1}})", "analytics.maxFileBytes", "must be a whole number from"},
      {R"({"analytics": {"checkDelaySeconds": 1e300}})", "analytics.checkDelaySeconds", "must be a number from 0 to"},
      {R"({"dataDir": ["a"]})", "dataDir", "must be text"},
      {R"({"slot": 5})", "slot", "must be an object of settings"},
      {R"({"analytics": [1]})", "analytics", "must be an object of settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Settings settings;
    engine::Log log;
    log.StartCapture();
    ASSERT_TRUE(LoadGameSettings(settings, log, Write("user.json", c.text)));
    // The bad value is not replaced by the shipped one: the key is gone, so the fallback passed to
    // Get decides.
    EXPECT_FALSE(settings.Has(c.key));
    const auto lines = log.Captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    // rfind with position 0 can match only at the very start, so this tests that the line begins
    // with the key and its rule.
    EXPECT_EQ(lines[0].text.rfind(std::string("settings: ") + c.key + " " + c.mustBe, 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find("the built-in default is used"), std::string::npos) << lines[0].text;
  }
  // The shipped values obey every rule.
  engine::Settings settings;
  // A fresh log, so that an empty capture speaks for the shipped file alone.
  engine::Log log;
  log.StartCapture();
  ASSERT_TRUE(LoadGameSettings(settings, log));
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(GameSettingsTest, BadUserFilesAreReportedByName) {
  // The files are written while the table is being built; none.json is named but not created.
  const struct {
    const char* what;
    std::filesystem::path file;
    const char* says;
  } cases[] = {
      {"missing", dir_ / "none.json", "does not exist"},
      {"broken JSON", Write("broken.json", R"({"prefs": )"), "is not valid JSON"},
      {"an array", Write("array.json", "[1, 2]"), "is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Settings settings;
    std::string error;
    EXPECT_FALSE(LoadGameSettings(settings, log_, c.file, &error));
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    // First and last occurrence coincide only when the path appears once, so the message does not
    // repeat the file name around an inner error that already holds it.
    EXPECT_EQ(error.find(c.file.string()), error.rfind(c.file.string())) << "named twice: " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(settings.Has("prefs.privateKey"));  // the shipped defaults stay
  }
}

}  // namespace
