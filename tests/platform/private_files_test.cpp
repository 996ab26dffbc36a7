// The files the stand-ins keep in the data directory hold wallet totals and answers: they are
// the player's own (0600, in folders of 0700), and a file appended to never follows a link.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "platform/analytics/events_file.h"
#include "platform/review/answer_file.h"
#include "platform/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class PrivateFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.StartCapture();
    oldMask = ::umask(022);  // what most desktops use
  }
  void TearDown() override { ::umask(oldMask); }
  engine::Log log;
  ScratchDir dir;
  mode_t oldMask = 0;
};

TEST_F(PrivateFilesTest, FilesAreOwnerOnlyInOwnerOnlyFolders) {
  platform::EventsFile events(dir.path() / "data" / "events.jsonl", 1 << 20);
  ASSERT_TRUE(events.Append("{}", log));
  EXPECT_EQ(ModeOf(dir.path() / "data"), 0700u);
  EXPECT_EQ(ModeOf(events.file()), 0600u);

  // A file left by an earlier version with the umask's 0644 is made private on the next write.
  const fs::path old = dir.path() / "old.jsonl";
  std::ofstream(old) << "{}\n";
  fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  platform::EventsFile oldEvents(old, 1 << 20);
  ASSERT_TRUE(oldEvents.Append("{}", log));
  EXPECT_EQ(ModeOf(old), 0600u);

  std::string error;
  ASSERT_TRUE(platform::SaveReviewAnswer(dir.path() / "review" / "review.json", {4}, &error)) << error;
  EXPECT_EQ(ModeOf(dir.path() / "review"), 0700u);
  EXPECT_EQ(ModeOf(dir.path() / "review" / "review.json"), 0600u);
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(PrivateFilesTest, AnEventsFileThatIsALinkIsNotFollowed) {
  const fs::path elsewhere = dir.path() / "elsewhere.txt";
  std::ofstream(elsewhere) << "keep me\n";
  fs::create_symlink(elsewhere, dir.path() / "events.jsonl");
  platform::EventsFile events(dir.path() / "events.jsonl", 1 << 20);
  EXPECT_FALSE(events.Append("{\"coin\":1000}", log));
  EXPECT_FALSE(events.Append("{\"coin\":1000}", log));
  EXPECT_EQ(ReadText(elsewhere), "keep me\n");
  const auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].error);
}

}  // namespace
