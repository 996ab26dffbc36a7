// The desktop share sheet: the clipboard when the window offers one, and a line per share in
// the shares file, which only the player can read.

#include "platform/share/desktop_share_sheet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/label.h"
#include "platform/scratch_dir.h"

namespace {

TEST(DesktopShareSheet, PutsTheTextOnTheClipboardAndKeepsEachShare) {
  engine::Engine engine;
  ScratchDir dir;
  // Set before the first share, so the shares file lands in the scratch folder.
  engine.settings().Set("dataDir", dir.path().string());
  std::string clipboard;
  // Stands in for the window's clipboard; returning true reports that the copy worked.
  engine.application().setClipboardText = [&](const std::string& text) {
    clipboard = text;
    return true;
  };
  platform::share::DesktopShareSheet sheet;
  // Looks the label up afresh on each call, and gives "(none)" when the notice is missing or
  // inactive.
  const auto said = [&engine] {
    engine::GameObject* text = engine.scene().Find("ShareNotice/SharePlate/ShareText");
    return text && text->activeInHierarchy() ? text->GetComponent<engine::Label>()->text : std::string("(none)");
  };
  EXPECT_TRUE(sheet.ShareText("Welcome to Berrimax.\nhttps://example.com/a"));
  EXPECT_EQ(said(), "Copied to the clipboard") << "the sheet says what it did";
  engine.application().setClipboardText = nullptr;  // a headless run has none
  // Still succeeds without a clipboard, because the file alone keeps the text.
  EXPECT_TRUE(sheet.ShareText("second"));
  EXPECT_EQ(said(), "Kept in the shares file");
  for (int frame = 0; frame < 60 * 3; ++frame) engine.Step();
  EXPECT_EQ(said(), "(none)") << "the notice goes by itself";
  // The second share had no clipboard to write to, so the first text is still there.
  EXPECT_EQ(clipboard, "Welcome to Berrimax.\nhttps://example.com/a");

  const auto file = dir.path() / platform::share::DesktopShareSheet::kSharesFileName;
  std::ifstream in(file);
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  // The first text contains a newline, yet two shares give two lines, because JSON escapes it
  // inside the string.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["text"], "Welcome to Berrimax.\nhttps://example.com/a");
  EXPECT_EQ(lines[0]["clipboard"], true);
  EXPECT_EQ(lines[1]["clipboard"], false);
  EXPECT_TRUE(lines[1]["time"].is_string());
  // The struct keyword is needed because stat is also the name of the function.
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode; 0600 leaves read and write for the owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
