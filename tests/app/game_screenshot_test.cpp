// The main screen as a screenshot shows it, drawn off-screen with the game's own art: not
// blank, every picture found, and the machine, the labels and the buttons drawn inside the
// rectangles the layout gives them. No golden images: each object is found by drawing the
// frame with and without it and looking where the pixels changed.
#if BERRIMAX_HAS_SDL

#include "game_screenshot.h"

#include <set>
#include <string>

namespace {

// Half the design size: one screen pixel is two design pixels.
constexpr int kWidth = 540, kHeight = 960;

class MainScreenshot : public GameScreenshot {
 protected:
  void SetUp() override {
    GameScreenshot::SetUp();
    BuildAt(kWidth, kHeight);
  }
};

TEST_F(MainScreenshot, TheMainScreenIsDrawnWithAllItsArt) {
  const Frame frame = Draw();
  ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth * kHeight));
  const std::uint32_t background = Background();
  const auto plain = std::count(frame.begin(), frame.end(), background);
  // The camera's colour shows between the parts, and the parts cover a good share of it.
  EXPECT_GT(plain, frame.size() / 5);
  EXPECT_LT(plain, frame.size() * 4 / 5);
  EXPECT_GT(std::set<std::uint32_t>(frame.begin(), frame.end()).size(), 500u) << "flat colours only";
  // Missing art is drawn as a magenta box.
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 0xffff00ffu), 0);
  EXPECT_FALSE(Logged("art not found"));
}

TEST_F(MainScreenshot, PartsAreDrawnWhereTheLayoutPutsThem) {
  const struct {
    const char* path;
    double covered;  // at least this share of the rectangle is the object's own
  } cases[] = {
      {"SlotMachine/Reels/Cell0", 0.8},
      {"SlotMachine/Reels/Cell4", 0.8},
      {"SlotMachine/Reels/Cell8", 0.8},
      {"Canvas/MainPanel/TopBar", 0.4},  // its band behind it has the same colours, not its pockets
      {"Canvas/MainPanel/TopBar/CoinIcon", 0.4},
      {"Canvas/MainPanel/TopBar/CoinLabel", 0.03},
      {"Canvas/MainPanel/TopBar/VipLabel", 0.005},
      {"Canvas/MainPanel/BetRow/BetLabel", 0.03},
      {"Canvas/MainPanel/BetRow/BetMinusButton", 0.5},
      {"Canvas/MainPanel/BetRow/BetPlusButton", 0.5},
      {"Canvas/MainPanel/SpinPanel/SpinButton", 0.5},
      {"Canvas/MainPanel/SpinPanel/AutoButton", 0.5},
      {"Canvas/MainPanel/SpinPanel/VipSlotButton", 0.5},
      {"Canvas/MainPanel/SpinPanel/HomeButton", 0.5},
      {"Canvas/MainPanel/SpinPanel/RateButton", 0.5},
      {"Canvas/MainPanel/SpinPanel/HelpButton", 0.5},
      {"Canvas/MainPanel/RewardPlate", 0.8},
      {"Canvas/MainPanel/WinCaption", 0.03},
  };
  const Frame shown = Draw();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    engine::GameObject* object = engine.scene().Find(c.path);
    ASSERT_NE(object, nullptr);
    const std::function<void()> show = HideDrawing(*object);
    const Frame hidden = Draw();
    show();
    ASSERT_EQ(hidden.size(), shown.size());

    const Box box = ScreenBox(*object);
    const Changed changed = Difference(shown, hidden, box);
    EXPECT_GE(changed.inside, c.covered * box.area()) << "of " << box.area() << " pixels";
    EXPECT_EQ(changed.outside, 0);
  }
}

// The race on every screen shape: its table, the card in play and its buttons are drawn inside
// their rectangles, and no art is missing.
class RaceScreenshot : public GameScreenshot {};

TEST_F(RaceScreenshot, TheRaceIsDrawnWhereTheLayoutPutsItOnEveryShape) {
  constexpr struct {
    int width, height;
  } kShapes[] = {{540, 960}, {540, 1170}, {540, 1200}, {720, 1600}, {768, 1024},
                 {270, 600}, {450, 450},  {360, 480},  {960, 540}};  // the screen shapes' list, at half size
  BuildAt(kShapes[0].width, kShapes[0].height);
  engine.scene().Find("Canvas/RacePanel")->SetActive(true);
  engine.scene().Find("Canvas/RacePanel/UpDownRoot")->SetActive(true);
  const char* parts[] = {"Canvas/RacePanel/TableFrame", "Canvas/RacePanel/ScoreLabel",
                         "Canvas/RacePanel/CloseCards/CloseCard2", "Canvas/RacePanel/UpDownRoot/UpButton",
                         "Canvas/RacePanel/UpDownRoot/DownButton"};
  for (const auto& shape : kShapes) {
    engine.screen() = {shape.width, shape.height, 160};
    Step();
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    const Frame shown = Draw();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0xffff00ffu), 0) << "missing art";
    for (const char* path : parts) {
      SCOPED_TRACE(path);
      engine::GameObject* object = engine.scene().Find(path);
      ASSERT_NE(object, nullptr);
      const std::function<void()> show = HideDrawing(*object);
      const Frame hidden = Draw();
      show();
      const Box box = ScreenBox(*object);
      const Changed changed = Difference(shown, hidden, box);
      EXPECT_GE(changed.inside, 0.01 * box.area()) << "of " << box.area() << " pixels";
      EXPECT_EQ(changed.outside, 0);
    }
  }
  EXPECT_FALSE(Logged("art not found"));
}

}  // namespace

#endif  // BERRIMAX_HAS_SDL
