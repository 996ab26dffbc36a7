// Operator passwords: scrypt with a random salt, checked only by the right password, and a
// stored text that is not one of ours never passes; the console's settings refuse wrong types.
#include <gtest/gtest.h>

#include <fstream>

#include "backend/backend_fixture.h"
#include "backend/operator/operator_settings.h"
#include "backend/operator/password_hash.h"

namespace backend_test {
namespace {

using namespace backend::operator_console;

// HashPassword turns a password into a line of text and CheckPassword tests a password against
// such a line. The first test tries wrong passwords on a good hash, and then the right password on
// stored texts that are cut, foreign or malformed. The second writes small config files for
// LoadOperatorSettings and expects defaults, the values given, or an error that names the section.
TEST(OperatorPassword, OnlyTheRightPasswordPassesAndEachHashHasItsOwnSalt) {
  auto first = HashPassword("correct horse battery");
  auto second = HashPassword("correct horse battery");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(first->rfind("scrypt$15$8$1$", 0), 0u) << *first;
  EXPECT_EQ(first->find("correct"), std::string::npos);
  EXPECT_TRUE(CheckPassword("correct horse battery", *first));
  EXPECT_TRUE(CheckPassword("correct horse battery", *second));
  for (const char* wrong : {"", "correct horse batter", "correct horse battery ", "Correct horse battery"})
    EXPECT_FALSE(CheckPassword(wrong, *first)) << wrong;
  // Without its last two characters the text still begins like the real hash, so a check that
  // compared only the part both share would let it pass.
  std::string cut = first->substr(0, first->size() - 2);
  for (const std::string& stored : {std::string(), std::string("plain text"), std::string("scrypt$15$8$1$zz$00"),
                                    std::string("scrypt$40$8$1$00$00"), cut, "md5$" + first->substr(7)})
    EXPECT_FALSE(CheckPassword("correct horse battery", stored)) << stored;
}

TEST(OperatorSettings, DefaultsAndWrongTypesAreNamed) {
  TempDirectory directory;
  auto write = [&](const std::string& text) {
    std::string path = (directory.Path() / "config.json").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is handed on. Each call replaces the previous config.
    std::ofstream(path) << text;
    return path;
  };
  auto defaults = LoadOperatorSettings(write("{}"));
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->lockoutAfterFailedLogins, 5);
  EXPECT_FALSE(defaults->secureCookie);
  auto set = LoadOperatorSettings(write(R"({"operator": {"lockoutAfterFailedLogins": 2, "secureCookie": true}})"));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->lockoutAfterFailedLogins, 2);
  EXPECT_TRUE(set->secureCookie);
  // In turn: a number that is too low, a number for a yes or no, a text for a number, and a list
  // where the section should be.
  for (const char* bad : {R"({"operator": {"lockoutAfterFailedLogins": 0}})", R"({"operator": {"secureCookie": 1}})",
                          R"({"operator": {"sessionMinutes": "long"}})", R"({"operator": []})"}) {
    auto refused = LoadOperatorSettings(write(bad));
    ASSERT_FALSE(refused) << bad;
    EXPECT_NE(refused.error().message.find("operator"), std::string::npos) << refused.error().message;
  }
}

}  // namespace
}  // namespace backend_test
