#include "app/game_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

namespace fs = std::filesystem;

class GameSetup : public ::testing::Test {
 protected:
  // Clears leftovers of an earlier process with the same id, then makes the resource and user
  // settings folders. The data folder is left out on purpose: making it is the setup's job, and
  // later tests check that.
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root / "resources");
    fs::create_directories(root / "config" / "berrimax");
    folders.resources = root / "resources";
    // Answers for the two XDG folders and gives null for any other name, so the real environment
    // plays no part. The pointers lead into the fixture's own strings, which must stay unchanged
    // while the setup may still read them.
    folders.env = [this](const char* name) -> const char* {
      if (std::string(name) == "XDG_CONFIG_HOME") return configHome.c_str();
      if (std::string(name) == "XDG_DATA_HOME") return dataHome.c_str();
      return nullptr;
    };
  }
  void TearDown() override { fs::remove_all(root); }

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // setup reads it.
  void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

  // The process id keeps test processes running side by side out of each other's files. This
  // member must stay above the two strings below, whose initialisers use it.
  fs::path root = fs::temp_directory_path() / ("berrimax_setup_" + std::to_string(::getpid()));
  std::string configHome = (root / "config").string();
  std::string dataHome = (root / "data").string();
  app::GameFolders folders;
  engine::Engine engine;
};

TEST_F(GameSetup, SettingsLayerShippedThenUserThenCommandLine) {
  // Each key shows one step of the layering: a is only shipped and stays 1, b goes from 1 to 2 by
  // the user's file, and c goes from 1 to 2 to 3 by the command line's. Nested objects merge key
  // by key, so x becomes 2 while y keeps its shipped 1.
  Write(root / "resources" / "settings.json", R"({"a": 1, "b": 1, "c": 1, "nested": {"x": 1, "y": 1}})");
  Write(root / "config" / "berrimax" / "settings.json", R"({"b": 2, "c": 2, "nested": {"x": 2}})");
  Write(root / "mine.json", R"({"c": 3})");
  app::CommandLine options;
  options.settingsFile = root / "mine.json";
  std::string error;
  ASSERT_TRUE(app::SetUpEngine(engine, options, folders, &error)) << error;
  EXPECT_EQ(engine.settings().Get("a", 0), 1);
  EXPECT_EQ(engine.settings().Get("b", 0), 2);
  EXPECT_EQ(engine.settings().Get("c", 0), 3);
  EXPECT_EQ(engine.settings().Get("nested.x", 0), 2);
  EXPECT_EQ(engine.settings().Get("nested.y", 0), 1);
}

TEST_F(GameSetup, StartsWithoutShippedOrUserSettings) {
  std::string error;
  EXPECT_TRUE(app::SetUpEngine(engine, {}, folders, &error)) << error;
  EXPECT_TRUE(engine.settings().values().empty());
}

TEST_F(GameSetup, BadSettingsFilesAreRefused) {
  // Only one file is at fault in each row: the broken user file is paired with a valid empty
  // object, and the other two rows have no user file.
  const struct {
    const char* what;
    const char* userFile;     // text of the user's settings, or null
    const char* commandLine;  // text of --settings, or null for a missing file
    const char* errorHolds;
  } cases[] = {
      {"user file not JSON", "{oops", "{}", "config/berrimax/settings.json"},
      {"command-line file not an object", nullptr, "[1, 2]", "mine.json"},
      {"command-line file missing", nullptr, nullptr, "mine.json does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The files of the row before must go first, or a row that stands for a missing file would
    // find an old one. Removing a file that is not there is no error.
    fs::remove(root / "config" / "berrimax" / "settings.json");
    fs::remove(root / "mine.json");
    if (c.userFile) Write(root / "config" / "berrimax" / "settings.json", c.userFile);
    if (c.commandLine) Write(root / "mine.json", c.commandLine);
    app::CommandLine options;
    options.settingsFile = root / "mine.json";
    engine::Engine fresh;
    std::string error;
    EXPECT_FALSE(app::SetUpEngine(fresh, options, folders, &error));
    EXPECT_NE(error.find(c.errorHolds), std::string::npos) << error;
  }
}

// A directory at the user's settings path once aborted every start, a FIFO there hung it, and
// --settings /dev/null said the file did not exist. Each is now one line naming the file once.
TEST_F(GameSetup, SettingsPathsThatHoldNoFileAreRefusedInOneLine) {
  const fs::path user = root / "config" / "berrimax" / "settings.json";
  const struct {
    const char* what;
    // Puts the odd object at the user's path; it runs after that path is cleared. The rows that
    // test --settings leave the path empty.
    std::function<void()> make;
    std::optional<fs::path> commandLine;
    std::string says;
  } cases[] = {
      {"a directory at the user path", [&] { fs::create_directory(user); }, std::nullopt,
       "settings file " + user.string() + " is a directory, not a regular file"},
      {"a FIFO at the user path", [&] { ::mkfifo(user.c_str(), 0600); }, std::nullopt,
       "settings file " + user.string() + " is a FIFO, not a regular file"},
      {"--settings /dev/null", [] {}, fs::path("/dev/null"),
       "settings file /dev/null is a character device, not a regular file"},
      {"--settings naming a directory", [] {}, root, "settings file " + root.string() + " is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The row before may have left a directory or a FIFO here, and either would make the next
    // creation fail.
    fs::remove_all(user);
    c.make();
    app::CommandLine options;
    options.settingsFile = c.commandLine;
    engine::Engine fresh;
    std::string error;
    EXPECT_FALSE(app::SetUpEngine(fresh, options, folders, &error));
    // A find from the end limited to position 0 matches only at the start, so this asks whether
    // the error begins with the expected text. The last row gives just the beginning of its
    // message.
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  fs::remove_all(user);
}

TEST_F(GameSetup, PreferencesLiveInTheDataDirectory) {
  const struct {
    const char* what;
    std::optional<fs::path> dataDir;
    // By default the file sits in a berrimax folder under the XDG data folder; a folder named with
    // --data-dir holds it directly. Neither folder exists beforehand, and the second is two levels
    // deep, so missing parents must be made as well.
    fs::path prefs;
  } cases[] = {
      {"default", std::nullopt, root / "data" / "berrimax" / "prefs.json"},
      {"--data-dir", root / "elsewhere" / "deep", root / "elsewhere" / "deep" / "prefs.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine fresh;
    app::CommandLine options;
    options.dataDir = c.dataDir;
    std::string error;
    ASSERT_TRUE(app::SetUpEngine(fresh, options, folders, &error)) << error;
    EXPECT_EQ(fresh.prefs().file(), c.prefs);
    EXPECT_TRUE(fs::is_directory(c.prefs.parent_path()));
  }
  // A regular file stands where the data directory should be, so no directory can be made there
  // and the setup must fail.
  Write(root / "plainfile", "x");
  app::CommandLine options;
  options.dataDir = root / "plainfile";
  std::string error;
  EXPECT_FALSE(app::SetUpEngine(engine, options, folders, &error));
  EXPECT_NE(error.find("cannot be used"), std::string::npos) << error;
}

// The data directory holds the player's wallet: every folder the game makes for it is 0700,
// whatever the umask, and the preference file in it 0600.
TEST_F(GameSetup, TheDataDirectoryIsMadeOwnerOnly) {
  // Under this mask a plain mkdir asking for 0777 would give 0755, so a result of 0700 shows that
  // the setup sets the mode itself.
  const mode_t oldMask = ::umask(022);
  app::CommandLine options;
  options.dataDir = root / "made" / "data";
  std::string error;
  // The result is kept and asserted later, because a failed assertion returns at once and would
  // leave the changed mask in force for the whole process.
  const bool ok = app::SetUpEngine(engine, options, folders, &error);
  ::umask(oldMask);
  ASSERT_TRUE(ok) << error;
  for (const fs::path& made : {root / "made", root / "made" / "data"}) {
    SCOPED_TRACE(made.string());
    // The mask keeps the set-id and sticky bits along with the nine access bits, so equality means
    // exactly 0700.
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
  }

  // The game's own folder, left 0755 by an earlier version, is made private too; a folder the
  // player named with --data-dir is theirs to set.
  const fs::path ours = root / "data" / "berrimax";
  fs::create_directories(ours);
  // The mode is set explicitly because the one given at creation depends on the umask.
  fs::permissions(ours, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  engine::Engine fresh;
  ASSERT_TRUE(app::SetUpEngine(fresh, {}, folders, &error)) << error;
  EXPECT_EQ(fs::status(ours).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(GameSetup, HeadlessRunsRepeatAndOpenNoLinks) {
  app::CommandLine options;
  options.headless = true;
  options.size = app::ScreenSize{720, 1280};
  std::string error;
  ASSERT_TRUE(app::SetUpEngine(engine, options, folders, &error)) << error;
  EXPECT_TRUE(engine.headless);
  EXPECT_FALSE(engine.application().launchLinks);
  EXPECT_EQ(engine.screen().width, 720);
  EXPECT_EQ(engine.screen().height, 1280);
  engine::Engine other;
  ASSERT_TRUE(app::SetUpEngine(other, options, folders, &error)) << error;
  // Neither run names a seed, yet the first draw must agree. The wide range makes a match by
  // chance very unlikely.
  EXPECT_EQ(engine.random().Range(0, 1000000), other.random().Range(0, 1000000));
}

}  // namespace
