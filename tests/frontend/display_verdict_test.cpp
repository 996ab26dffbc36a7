// The display's software verdict is what spares a later start from loading OpenGL: it must be
// read back only for the display it was written for, and anything unreadable must mean "ask".
#include "frontend/sdl/display_verdict.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/scratch_dir.h"

namespace {

TEST(DisplayVerdictTest, IsReadBackOnlyForTheDisplayItWasWrittenFor) {
  ScratchDir dir;
  EXPECT_EQ(frontend::RememberedSoftwareDisplay(dir.path(), "x11 DISPLAY=:1"), std::nullopt) << "nothing written yet";
  frontend::RememberSoftwareDisplay(dir.path(), "x11 DISPLAY=:1", true);
  EXPECT_EQ(frontend::RememberedSoftwareDisplay(dir.path(), "x11 DISPLAY=:1"), true);
  EXPECT_EQ(frontend::RememberedSoftwareDisplay(dir.path(), "x11 DISPLAY=:2"), std::nullopt) << "another display";
  frontend::RememberSoftwareDisplay(dir.path(), "x11 DISPLAY=:1", false);  // a graphics card was found
  EXPECT_EQ(frontend::RememberedSoftwareDisplay(dir.path(), "x11 DISPLAY=:1"), false);
  EXPECT_EQ(frontend::RememberedSoftwareDisplay({}, "x11 DISPLAY=:1"), std::nullopt) << "no cache folder";
}

TEST(DisplayVerdictTest, AnUnreadableVerdictMeansAskAgain) {
  ScratchDir dir;
  for (const char* text :
       {"", "{", "[]", R"({"display":"x11 DISPLAY=:1"})", R"({"display":"x11 DISPLAY=:1","software":"yes"})"}) {
    std::ofstream(dir.path() / "display.json") << text;
    EXPECT_EQ(frontend::RememberedSoftwareDisplay(dir.path(), "x11 DISPLAY=:1"), std::nullopt) << text;
  }
}

}  // namespace
