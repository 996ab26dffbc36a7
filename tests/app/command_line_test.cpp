/*
 * Checks how a list of words becomes game options or a one-line error, and that the help text
 * names what the parser accepts. The word lists leave out the program's name. Each parse gives
 * back a result holding ok, error and options: the accepting tests read options, and the table of
 * bad inputs reads error.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

app::ParsedCommandLine Parse(std::vector<std::string> args) { return app::ParseCommandLine(args); }

TEST(CommandLine, ReadsEveryOption) {
  // Both ways of giving a value are mixed here: the next word, and the part after an equals sign.
  // The lone dash after --script must be taken as its value, not as an option. --headless has to
  // be present, since --script and --screenshot are refused without it.
  const auto parsed =
      Parse({"--headless", "--seed", "42", "--data-dir=/tmp/d", "--settings", "s.json", "--script", "-", "--dump",
             "out.json", "--screenshot", "shot.png", "--size", "720x1280", "--scene", "showcase", "--quiet"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const app::CommandLine& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.settingsFile, "s.json");
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.dump, "out.json");
  EXPECT_EQ(o.screenshot, "shot.png");
  // The size is optional, so the test stops here when it is unset rather than dereference nothing
  // below.
  ASSERT_TRUE(o.size);
  EXPECT_EQ(o.size->width, 720);
  EXPECT_EQ(o.size->height, 1280);
  EXPECT_EQ(o.scene, "showcase");
}

TEST(CommandLine, PlayIsTheDefaultCommand) {
  // An empty list and an explicit play must both parse.
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"play", "--seed", "1"}}) {
    const auto parsed = Parse(args);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_FALSE(parsed.options.headless);
  }
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"-h"}).options.help);
  EXPECT_TRUE(Parse({"--version"}).options.version);
}

TEST(CommandLine, BadWordsAreRefusedWithAClearLine) {
  // Errors are compared whole, so a change of wording in the parser must be made here too. Some
  // rows sit on an edge: play is accepted only as the first word, -3 is taken as the seed's value
  // and then refused as a number, and 0x100 reads as width 0 by height 100.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
      {{"spin"}, "unexpected argument 'spin' (see --help)"},
      {{"--seed", "1", "play"}, "unexpected argument 'play' (see --help)"},
      {{"--seed"}, "--seed needs a value (see --help)"},
      {{"--seed", "-3"}, "--seed takes a whole number >= 0, not '-3'"},
      {{"--seed=12ab"}, "--seed takes a whole number >= 0, not '12ab'"},
      {{"--size", "1080"}, "--size takes WIDTHxHEIGHT (for example 1080x1920), not '1080'"},
      {{"--size", "0x100"}, "--size takes WIDTHxHEIGHT (for example 1080x1920), not '0x100'"},
      {{"--data-dir="}, "--data-dir needs a value, not an empty word"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--script", "s.txt"}, "--script needs --headless"},
      {{"--screenshot", "a.png"}, "--screenshot needs --headless"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const auto parsed = Parse(c.args);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndScene) {
  const std::string help = app::UsageText();
  for (const char* word : {"--headless", "--seed", "--data-dir", "--settings", "--script", "--dump", "--screenshot",
                           "--size", "--scene", "--version", "game"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
