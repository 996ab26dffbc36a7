#include <gtest/gtest.h>

#include <fstream>

#include "foundation/GameSettings.h"

namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    std::ofstream(path) << text;
    return path;
  }
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("berrimax-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(GameSettingsTest, ShippedDefaultsHoldTheIntegrityKeys) {
  engine::Settings settings;
  std::string error;
  ASSERT_TRUE(LoadGameSettings(settings, std::nullopt, &error)) << error;
  const auto key = settings.Get<std::string>("prefs.privateKey", "");
  const auto salts = settings.Get<std::vector<std::string>>("prefs.saltKeys", {});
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
  const auto user = Write("user.json", R"({"prefs": {"privateKey": "mine"}, "extra": 3})");
  ASSERT_TRUE(LoadGameSettings(settings, user));
  EXPECT_EQ(settings.Get<std::string>("prefs.privateKey", ""), "mine");
  EXPECT_EQ(settings.Get<std::vector<std::string>>("prefs.saltKeys", {}).size(), 5u);  // kept
  EXPECT_EQ(settings.Get<int>("extra", 0), 3);
}

TEST_F(GameSettingsTest, BadUserFilesAreReportedByName) {
  const struct {
    const char* what;
    std::filesystem::path file;
    const char* says;
  } cases[] = {
      {"missing", dir_ / "none.json", "cannot be read"},
      {"broken JSON", Write("broken.json", R"({"prefs": )"), "is not valid JSON"},
      {"an array", Write("array.json", "[1, 2]"), "is not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Settings settings;
    std::string error;
    EXPECT_FALSE(LoadGameSettings(settings, c.file, &error));
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(settings.Has("prefs.privateKey"));  // the shipped defaults stay
  }
}

}  // namespace
