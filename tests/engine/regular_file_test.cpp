/*
 * Runs ReadRegularFile on real directory entries and sorts its answers into three outcomes: text
 * read, path missing, or entry refused with a reason. Each test creates its entries in the
 * fixture's scratch directory and reads them with a cap of 100 bytes. Links are judged by what
 * they lead to, both when reading and when refusing.
 */
#include "engine/core/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
 protected:
  ScratchDir scratch_;
  // Must stay below scratch_, which it is initialised from: members are constructed in the order
  // they are declared.
  const fs::path dir_ = scratch_.path();
};

TEST_F(RegularFileTest, ReadsARegularFileAndFollowsALink) {
  std::ofstream(dir_ / "a.json", std::ios::binary) << "{\"x\": 1}";
  fs::create_symlink(dir_ / "a.json", dir_ / "link.json");
  for (const char* name : {"a.json", "link.json"}) {
    SCOPED_TRACE(name);
    const RegularFileRead read = ReadRegularFile(dir_ / name, 100);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.text, "{\"x\": 1}");
  }
  EXPECT_EQ(ReadRegularFile(dir_ / "none.json", 100).status, RegularFileRead::Status::kMissing);
  // A path that goes through a file as if it were a directory fails with a different system error
  // than an absent name, yet counts as missing too.
  EXPECT_EQ(ReadRegularFile(dir_ / "a.json" / "below", 100).status, RegularFileRead::Status::kMissing);
}

// Each of these once aborted, hung or ate the memory of the game at start.
TEST_F(RegularFileTest, RefusesWhatIsNotARegularFileOrTooLarge) {
  fs::create_directory(dir_ / "dir");
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here, so
  // a plain open would hang the test.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // Reading this device never reaches an end, so reading until end of file would not stop.
  fs::create_symlink("/dev/zero", dir_ / "zero");
  fs::create_symlink(dir_ / "fifo", dir_ / "to-fifo");
  // One byte over the cap; the 100 byte file below marks the other side of the limit.
  std::ofstream(dir_ / "big", std::ios::binary) << std::string(101, 'x');
  const struct {
    const char* name;
    const char* says;
  } cases[] = {
      {"dir", "is a directory, not a regular file"}, {"fifo", "is a FIFO, not a regular file"},
      {"to-fifo", "is a FIFO, not a regular file"},  {"zero", "is a character device, not a regular file"},
      {"big", "is larger than 100 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RegularFileRead read = ReadRegularFile(dir_ / c.name, 100);
    EXPECT_EQ(read.status, RegularFileRead::Status::kRefused);
    EXPECT_EQ(read.error, c.says);
    EXPECT_TRUE(read.text.empty());
  }
  // Exactly at the cap is still fine.
  std::ofstream(dir_ / "full", std::ios::binary) << std::string(100, 'x');
  EXPECT_TRUE(ReadRegularFile(dir_ / "full", 100).ok());
}

TEST_F(RegularFileTest, AnUnreadableFileIsRefusedWithTheReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  std::ofstream(dir_ / "secret") << "x";
  fs::permissions(dir_ / "secret", fs::perms::none);
  const RegularFileRead read = ReadRegularFile(dir_ / "secret", 100);
  EXPECT_EQ(read.status, RegularFileRead::Status::kRefused);
  EXPECT_EQ(read.error, "cannot be read: Permission denied");
}

}  // namespace
}  // namespace engine
