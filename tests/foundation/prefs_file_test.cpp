// Checks the written preference file from outside, the way a script or a person would: plain
// JSON, each key with its value and two companions, each check the MD5 of its check text.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/GameProperty.h"
#include "support/game_test.h"

namespace {

// An MD5 of our own, so the check does not lean on the code it checks.
std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

class PrefsFileTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / "berrimax-prefs-file-test";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(PrefsFileTest, EveryKeyHasItsValueAndAValidCheckOnDisk) {
  const auto file = dir_ / "prefs.json";
  engine.prefs().Open(file, engine.log());
  GameProperty* gp = GameProperty::Instance();
  gp->AddCoin(-8, false);
  gp->AddVipCoupon(2, true);
  gp->SetVVipCoupon(-1, false);
  gp->SetBetting(16);
  gp->SetSoundOn(false);
  gp->SetIgnoreRace(true);
  gp->AddSpinCount();
  gp->SetAdsTimestamp(1700000000);
  ASSERT_TRUE(engine.prefs().Save());

  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  const nlohmann::json json = nlohmann::json::parse(in);
  const std::string privateKey = engine.settings().Get<std::string>("prefs.privateKey", "");
  const auto salts = engine.settings().Get<std::vector<std::string>>("prefs.saltKeys", {});
  ASSERT_EQ(salts.size(), 5u);

  const std::pair<std::string, std::string> expected[] = {
      {"coin", "992"},   {"vip_coupon", "2"},  {"vvip_coupon", "-1"}, {"betting", "16"},
      {"sound_on", "0"}, {"ignore_race", "1"}, {"spin_count", "1"},   {"ads_timestamp", "1700000000"}};
  for (const auto& [key, text] : expected) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(json.contains(key));
    EXPECT_EQ(json[key], (nlohmann::json{{"int", std::stoi(text)}}));
    const int index = json.at(key + "_used_key").at("int").get<int>();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 5);
    const std::string check = json.at(key + "_encryption_check").at("string").get<std::string>();
    EXPECT_EQ(check, Md5Hex("int_" + privateKey + "_" + salts[static_cast<std::size_t>(index)] + "_" + text));
  }
  EXPECT_EQ(json.size(), 3 * std::size(expected));

  // The file reads back: a fresh store on the same file gives the same wallet.
  engine.prefs().Open(file, engine.log());
  EXPECT_EQ(gp->GetCoin(), 992);
  EXPECT_FALSE(gp->GetSoundOn());
}

}  // namespace
