#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/preference_store.h"

namespace engine {
namespace {

// Outside text (a key name in the preference file, a refused link) once reached the terminal
// raw: a newline let it forge an "error:" line of its own, an escape sequence could repaint the
// terminal. Every control character now shows as an escape; everything else as it is.
TEST(Log, ControlCharactersInALineAreEscaped) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"plain text, Zoë and 日本", "plain text, Zoë and 日本"},
      {"a\nerror: forged", "a\\nerror: forged"},
      {"back\rover", "back\\rover"},
      {"tab\there", "tab\\there"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x9b"
       "31m",
       "c1 \\u009b31m"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(EscapeControlCharacters(c.text), c.shown);
    Log log;
    log.StartCapture();
    log.Error(c.text);
    ASSERT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Captured()[0].text, c.shown);
  }
}

TEST(Log, OutsideTextCannotForgeALine) {
  Log log;
  log.StartCapture();
  Application application(log);
  application.launchLinks = true;
  application.OpenURL("file:///etc/passwd\nerror: the wallet is empty");
  const std::filesystem::path file = testing::TempDir() + "log-test-prefs.json";
  std::ofstream(file) << R"({"x\nerror: forged \u001b[2J": {"bool": true}})";
  PreferenceStore store;
  store.Open(file, log);
  std::filesystem::remove(file);
  ASSERT_EQ(log.Captured().size(), 2u);
  for (const auto& line : log.Captured()) EXPECT_EQ(line.text.find_first_of("\n\x1b"), std::string::npos) << line.text;
  EXPECT_TRUE(log.ContainsText("passwd\\nerror: the wallet is empty"));
  EXPECT_TRUE(log.ContainsText("x\\nerror: forged \\x1b[2J"));
}

}  // namespace
}  // namespace engine
