// Every screen shape a phone or a tablet has, and a window resized to another: the wallet bar
// anchored to the top, the controls to the bottom, the machine centred and as large as fits in
// what is left. Checked on the layout's rectangles as they land on the screen (the way the
// screenshot tests check them): nothing overlaps, nothing is cut, the machine is the largest.
#if BERRIMAX_HAS_SDL

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/canvas.h"
#include "game_screenshot.h"
#include "platform/ads/banner_strip.h"
#include "store/BannerRoom.h"

namespace {

// The parts of the main screen, each its own rectangle; a pair of them must never meet.
const std::vector<std::string> kMainParts = {
    "Canvas/MainPanel/TopBar",
    "Canvas/ShopButton",
    "Canvas/MainPanel/RewardPlate",
    "SlotMachine/MachineFrame",
    "Canvas/MainPanel/Console",
    "Canvas/MainPanel/SpinPanel/SpinButton",
    "Canvas/MainPanel/SpinPanel/AutoButton",
    "Canvas/MainPanel/SpinPanel/VipSlotButton",
    "Canvas/MainPanel/SpinPanel/HomeButton",
    "Canvas/MainPanel/SpinPanel/RateButton",
    "Canvas/MainPanel/SpinPanel/IgnoreRaceToggle",
    "Canvas/MainPanel/SpinPanel/IgnoreRaceToggle/Caption",
    "Canvas/MainPanel/SpinPanel/HelpButton",
};
// After a win the HOLD / RACE area stands in the place of the spin controls.
const std::vector<std::string> kChoiceParts = {
    "Canvas/MainPanel/BettingPanel/HoldButton",
    "Canvas/MainPanel/BettingPanel/RaceButton",
    "Canvas/MainPanel/BettingPanel/LineMatchCountLabel",
};

struct Shape {
  int width, height;
};
// Phones (9:16, 9:19.5, 9:20, a large 9:20), a 3:4 tablet, and window shapes.
constexpr Shape kShapes[] = {{1080, 1920}, {1080, 2340}, {1080, 2400}, {1440, 3200}, {1536, 2048},
                             {540, 1200},  {900, 900},   {720, 960},   {1920, 1080}};

class ScreenShapes : public GameScreenshot {
 protected:
  // No part is cut by the screen's edges, no two parts meet, and the machine is the largest.
  // `machineLargest`: the machine's frame is among the parts and larger than each other one.
  void ExpectWholeAndApart(const std::vector<std::string>& parts, bool machineLargest = true) {
    std::vector<std::pair<std::string, Box>> boxes;
    for (const std::string& path : parts) boxes.emplace_back(path, ScreenBox(path, 0));
    const Box machine = ScreenBox("SlotMachine/MachineFrame", 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const auto& [path, box] = boxes[i];
      EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= width() && box.bottom <= height())
          << path << " is cut: " << box.left << ", " << box.top << " .. " << box.right << ", " << box.bottom;
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(box.Overlaps(boxes[j].second)) << path << " overlaps " << boxes[j].first;
      if (machineLargest && path != "SlotMachine/MachineFrame") {
        EXPECT_GT(machine.area(), box.area()) << path << " is larger";
      }
    }
  }
  void ExpectMainScreenFits() {
    SCOPED_TRACE(std::to_string(width()) + " x " + std::to_string(height()));
    ExpectWholeAndApart(kMainParts);
    engine.scene().Find("Canvas/MainPanel/SpinPanel")->SetActive(false);
    engine.scene().Find("Canvas/MainPanel/BettingPanel")->SetActive(true);
    engine.scene().Find("LineMatchCountLabel")->GetComponent<engine::Label>()->text = "8 Lines Match";
    std::vector<std::string> choice = {"Canvas/MainPanel/TopBar", "Canvas/MainPanel/RewardPlate",
                                       "SlotMachine/MachineFrame", "Canvas/MainPanel/Console"};
    choice.insert(choice.end(), kChoiceParts.begin(), kChoiceParts.end());
    ExpectWholeAndApart(choice);
    engine.scene().Find("Canvas/MainPanel/BettingPanel")->SetActive(false);
    engine.scene().Find("Canvas/MainPanel/SpinPanel")->SetActive(true);
  }
  // The share of the screen the machine's frame covers.
  double MachineShare() {
    const Box machine = ScreenBox("SlotMachine/MachineFrame", 0);
    return static_cast<double>(machine.area()) / (static_cast<double>(width()) * height());
  }
};

TEST_F(ScreenShapes, EveryShapeShowsTheWholeMainScreenWithNothingOverlapping) {
  BuildAt(kShapes[0].width, kShapes[0].height);
  for (const Shape& shape : kShapes) {
    engine.screen() = {shape.width, shape.height, 160};
    Step();
    ExpectMainScreenFits();
  }
}

TEST_F(ScreenShapes, OnPhonesTheMachineTakesNearlyHalfTheScreen) {
  BuildAt(1080, 1920);
  for (const Shape& shape : {Shape{1080, 1920}, Shape{1080, 2340}, Shape{1440, 3200}}) {
    engine.screen() = {shape.width, shape.height, 160};
    Step();
    EXPECT_GE(MachineShare(), 0.4) << shape.width << " x " << shape.height;
  }
}

TEST_F(ScreenShapes, TheRaceStaysWholeOnEveryShape) {
  BuildAt(kShapes[0].width, kShapes[0].height);
  engine.scene().Find("Canvas/RacePanel")->SetActive(true);
  engine.scene().Find("Canvas/RacePanel/UpDownRoot")->SetActive(true);
  for (const Shape& shape : kShapes) {
    engine.screen() = {shape.width, shape.height, 160};
    Step();
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    ExpectWholeAndApart({"Canvas/MainPanel/TopBar", "Canvas/RacePanel/Table"}, false);
    ExpectWholeAndApart({"Canvas/RacePanel/ScoreLabel", "Canvas/RacePanel/OpenCards", "Canvas/RacePanel/PivotCaption",
                         "Canvas/RacePanel/CloseCards", "Canvas/RacePanel/UpDownRoot/UpButton",
                         "Canvas/RacePanel/UpDownRoot/DownButton"},
                        false);
  }
}

// The race's buttons stand where the main screen's HOLD and RACE are, on every shape and after
// a resize, and the table's frame closes below them (no empty band under the table).
TEST_F(ScreenShapes, TheRaceButtonsTakeTheMainScreensPlacesOnEveryShape) {
  BuildAt(kShapes[0].width, kShapes[0].height);
  engine.scene().Find("Canvas/MainPanel/SpinPanel")->SetActive(false);
  engine.scene().Find("Canvas/MainPanel/BettingPanel")->SetActive(true);
  for (const Shape& shape : kShapes) {
    engine.screen() = {shape.width, shape.height, 160};
    Step();
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    const Box hold = ScreenBox("Canvas/MainPanel/BettingPanel/HoldButton", 0);
    const Box race = ScreenBox("Canvas/MainPanel/BettingPanel/RaceButton", 0);
    engine.scene().Find("Canvas/RacePanel")->SetActive(true);
    const struct {
      const char* path;
      Box place;
    } buttons[] = {{"Canvas/RacePanel/UpDownRoot/UpButton", hold},
                   {"Canvas/RacePanel/UpDownRoot/DownButton", race},
                   {"Canvas/RacePanel/RaceHoldRoot/RaceHoldButton", hold},
                   {"Canvas/RacePanel/RaceHoldRoot/RaceNextButton", race}};
    const Box frame = ScreenBox("Canvas/RacePanel/TableFrame", 0);
    for (const auto& b : buttons) {
      const Box box = ScreenBox(b.path, 0);
      EXPECT_NEAR(box.left, b.place.left, 2) << b.path;
      EXPECT_NEAR(box.top, b.place.top, 2) << b.path;
      EXPECT_NEAR(box.right, b.place.right, 2) << b.path;
      EXPECT_NEAR(box.bottom, b.place.bottom, 2) << b.path;
      EXPECT_GT(frame.bottom, box.bottom) << b.path << " lies on or below the table's frame";
    }
    const Box panel = ScreenBox("Canvas/RacePanel", 0);
    EXPECT_NEAR(frame.bottom, panel.bottom, 2) << "the frame reaches the panel's foot";
    engine.scene().Find("Canvas/RacePanel")->SetActive(false);
  }
}

// The bottom banner, while it shows, lies along the screen's bottom edge on every shape, and
// the game's screens end above it: it covers no control.
TEST_F(ScreenShapes, TheBannerKeepsToTheBottomEdgeAndCoversNoControl) {
  BuildAt(kShapes[0].width, kShapes[0].height);
  platform::BannerStrip::Create()->gameObject().SetActive(true);
  BannerRoom::Reserve(engine.scene(), platform::BannerStrip::kHeight);
  for (const Shape& shape : kShapes) {
    engine.screen() = {shape.width, shape.height, 160};
    Step();
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    const Box banner = ScreenBox("BannerAd/BannerStrip", 0);
    EXPECT_NEAR(banner.bottom, height(), 1) << "the banner sits on the bottom edge";
    std::vector<std::string> parts = kMainParts;
    parts.push_back("BannerAd/BannerStrip");
    ExpectWholeAndApart(parts, false);
  }
}

// The sign-in screen, shown before anything else, ends above the banner too: its buttons and
// the version line at its foot stay in sight.
TEST_F(ScreenShapes, TheBannerCoversNothingOfTheSignInScreen) {
  BuildAt(kShapes[0].width, kShapes[0].height);
  engine.scene().Find("Canvas/LoginPanel")->SetActive(true);
  engine.scene().Find("Canvas/LoginPanel/NickNameRoot")->SetActive(false);
  platform::BannerStrip::Create()->gameObject().SetActive(true);
  BannerRoom::Reserve(engine.scene(), platform::BannerStrip::kHeight);
  for (const Shape& shape : kShapes) {
    engine.screen() = {shape.width, shape.height, 160};
    Step();
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    ExpectWholeAndApart({"Canvas/LoginPanel/TitlePlate", "Canvas/LoginPanel/LoginButtonsRoot/GoogleLoginButton",
                         "Canvas/LoginPanel/LoginButtonsRoot/GuestLoginButton", "Canvas/LoginPanel/VersionLabel",
                         "BannerAd/BannerStrip"},
                        false);
  }
}

// A resized window: a wider shape matches the canvas to the height (the portrait screen
// stands whole in the middle, bands at its sides); back to a phone's shape, to the width.
TEST_F(ScreenShapes, AResizedWindowIsFittedAgain) {
  BuildAt(540, 960);
  const int homeToBottom = 960 - ScreenBox("Canvas/MainPanel/SpinPanel/HomeButton", 0).bottom;
  auto* scaler = scene.canvas->GetComponent<engine::CanvasScaler>();
  EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);

  engine.screen() = {900, 600, 160};
  Step();
  EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
  EXPECT_TRUE(Logged("current aspect ratio ---->1.5"));
  ExpectMainScreenFits();
  const Box bar = ScreenBox("Canvas/MainPanel/TopBar", 0);
  EXPECT_NEAR((bar.left + bar.right) / 2.0, 450, 2) << "the portrait screen is centred";
  EXPECT_GT(bar.left, 100) << "with a band on either side";

  engine.screen() = {540, 1170, 160};
  Step();
  EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
  ExpectMainScreenFits();
  EXPECT_EQ(ScreenBox("Canvas/MainPanel/TopBar", 0).top, 0) << "the wallet bar stays at the top";
  EXPECT_EQ(1170 - ScreenBox("Canvas/MainPanel/SpinPanel/HomeButton", 0).bottom, homeToBottom) << "HOME at the bottom";
}

}  // namespace

#endif  // BERRIMAX_HAS_SDL
