#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "platform/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A shipped text is read like every other file: a regular file within a cap. Anything else
// in its place (a FIFO once hung the start) reads as missing, said in one error line.
TEST(ResourcesText, OnlyARegularFileIsReadAsAText) {
  ScratchDir scratch;
  const fs::path& dir = scratch.path();
  std::ofstream(dir / "catalog.txt") << "id,category,reward\n";
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero");

  Engine engine;
  engine.log().StartCapture();
  engine.resources().textFolder = dir;
  EXPECT_EQ(engine.resources().LoadText("catalog"), "id,category,reward\n");
  EXPECT_EQ(engine.resources().LoadText("none"), std::nullopt);
  EXPECT_TRUE(engine.log().Captured().empty());
  for (const char* name : {"folder", "pipe", "zero"}) {
    SCOPED_TRACE(name);
    engine.log().StartCapture();
    EXPECT_EQ(engine.resources().LoadText(name), std::nullopt);
    const auto lines = engine.log().Captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_NE(lines[0].text.find("not a regular file"), std::string::npos) << lines[0].text;
  }
}

}  // namespace
}  // namespace engine
