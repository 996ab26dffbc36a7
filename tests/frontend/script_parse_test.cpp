/*
 * Feeds short scripts, held in string literals, to frontend::ParseScript and checks either the
 * exact error text or the commands that come out. Refused scripts run through a table of script
 * and message pairs, and one longer script checks quoting, comments, escapes and line counting
 * together. The parsed commands are inspected but not run.
 */
#include <gtest/gtest.h>

#include "frontend/script/script.h"

namespace {

using Kind = frontend::ScriptCommand::Kind;

TEST(ScriptParse, MalformedLinesAreRefusedNamingTheLine) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"clik Ok", "s.txt:1: unknown command 'clik'"},
      {"# comment\n\nwait -1", "s.txt:3: SECONDS must be a number of seconds >= 0, not '-1'"},
      {"wait soon", "s.txt:1: SECONDS must be a number of seconds >= 0, not 'soon'"},
      {"wait", "s.txt:1: missing SECONDS"},
      {"frames 1.5", "s.txt:1: N must be a whole number >= 0, not '1.5'"},
      {"click", "s.txt:1: missing PATH"},
      {"tap 1", "s.txt:1: missing Y"},
      {"tap left 1", "s.txt:1: X must be a number of design pixels, not 'left'"},
      {"click Ok Cancel", "s.txt:1: too many arguments"},
      {"toggle Sound maybe", "s.txt:1: toggle takes on or off, not 'maybe'"},
      {"key up", "s.txt:1: key takes back, return or select-all, not 'up'"},
      {"expect Score colour red", "s.txt:1: expect checks text, active or interactable, not 'colour'"},
      {"expect Ok active yes", "s.txt:1: active is true or false, not 'yes'"},
      {"expect Score text", "s.txt:1: missing VALUE (write \"\" for an empty text)"},
      {"type \"Name Field", "s.txt:1: missing closing quote"},
      {"frames 1\nscreenshot", "s.txt:2: missing FILE"},
      // A quoted word may spell a line break; the message stays one line, so a script cannot
      // forge a second line of the game's own.
      {"\"\\n\"", "s.txt:1: unknown command '\\n'"},
      {"\"x\\nberrimax: ok\"", "s.txt:1: unknown command 'x\\nberrimax: ok'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    frontend::Script script;
    std::string error;
    EXPECT_FALSE(frontend::ParseScript(c.script, "s.txt", &script, &error));
    // The whole message is compared, prefix included, so a change of wording in the parser has to
    // be made in the table as well.
    EXPECT_EQ(error, c.message);
  }
}

TEST(ScriptParse, ReadsWordsQuotesTextsAndComments) {
  frontend::Script script;
  std::string error;
  // A doubled backslash reaches the parser as the two characters \n inside a word, while a single
  // one ends a script line.
  const char* text =
      "# a whole-line comment\n"
      "wait 0.5   # trailing comment\n"
      "click \"Spin Button\"\n"
      "type Canvas/Name Ann Lee  \n"
      "expect Auto text AUTO\\nON\n"
      "expect Rank text \"Rank #1 \"\n"
      "expect Ok interactable false\n"
      "toggle Sound off\n"
      "key back\r\n";
  ASSERT_TRUE(frontend::ParseScript(text, "s.txt", &script, &error)) << error;
  const auto& c = script.commands;
  ASSERT_EQ(c.size(), 8u);
  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].path, "Spin Button");
  EXPECT_EQ(c[2].path, "Canvas/Name");
  // Unquoted text keeps its inner space but loses the two trailing ones. In c[4] the quotes keep
  // both the trailing space and the # that would otherwise be open to reading as a comment.
  EXPECT_EQ(c[2].text, "Ann Lee");
  EXPECT_EQ(c[3].text, "AUTO\nON");
  EXPECT_EQ(c[4].text, "Rank #1 ");
  EXPECT_EQ(c[5].property, frontend::ScriptCommand::Property::Interactable);
  EXPECT_FALSE(c[5].flag);
  EXPECT_EQ(c[6].kind, Kind::Toggle);
  EXPECT_FALSE(c[6].flag);
  // This line ends in \r\n, so the carriage return must not become part of the key's name.
  EXPECT_EQ(c[7].key, engine::Key::Escape);
  EXPECT_EQ(c[7].line, 9);
}

TEST(ScriptParse, StandardInputIsNamedSo) {
  frontend::Script script;
  std::string error;
  EXPECT_FALSE(frontend::ParseScript("nope", "-", &script, &error));
  EXPECT_EQ(error, "<stdin>:1: unknown command 'nope'");
}

}  // namespace
