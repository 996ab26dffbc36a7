// No label's drawn text leaves its rectangle: on every screen of the game, with the longest
// texts the game writes, on a phone, a tall phone and a tablet. Each label is found by drawing
// the frame with and without it; every pixel it changes must lie inside its rectangle.
#if BERRIMAX_HAS_SDL

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "game_screenshot.h"
#include "platform/review/rating_dialog.h"
#include "race/RacePanel.h"
#include "slot/SlotMachine.h"
#include "ui/AlertView.h"
#include "ui/MainPanel.h"
#include "ui/PaytablePanel.h"
#include "ui/UIController.h"
#include "ui/VipMainPanel.h"
#include "ui/VipSelectPanel.h"

namespace {

struct Shape {
  int width, height;
};
// The ratios are 9:16, 9:20 and 3:4; every test below runs once for each.
constexpr Shape kShapes[] = {{540, 960}, {540, 1200}, {768, 1024}};

// WithParamInterface adds GetParam() to a fixture that already is a googletest fixture, so the
// drawing helpers of GameScreenshot and the shape of the run meet in one class.
class TextFit : public GameScreenshot, public ::testing::WithParamInterface<Shape> {
 protected:
  // The base class is set up first, then the scene is built at the run's size, so a test body
  // starts with a scene it can change.
  void SetUp() override {
    GameScreenshot::SetUp();
    BuildAt(GetParam().width, GetParam().height);
  }

  // A missing object fails the test, but ASSERT_NE leaves only this helper and the test body goes
  // on. The object found must carry a Label.
  void SetText(const std::string& path, const std::string& text) {
    engine::GameObject* object = engine.scene().Find(path);
    ASSERT_NE(object, nullptr) << path;
    object->GetComponent<engine::Label>()->text = text;
  }
  void Show(const std::string& path, bool shown = true) {
    engine::GameObject* object = engine.scene().Find(path);
    ASSERT_NE(object, nullptr) << path;
    object->SetActive(shown);
  }

  // Every label shown with a text, checked against its own rectangle.
  void ExpectEveryLabelInside(const std::string& screen) {
    SCOPED_TRACE(screen);
    // Texts and panels set by the test pass through one step of the game before they are drawn, as
    // they would in play.
    Step();
    Draw();  // a picture's first drawing may differ by a shade from the ones after
    // This one frame is the reference for every label, which holds only while the scene stands
    // still: there is no Step() inside the loop, and each label is switched on again before the
    // next is hidden.
    const Frame shown = Draw();
    int checked = 0;
    for (engine::Label* label : engine.scene().FindObjectsOfType<engine::Label>()) {
      // Hiding a label that is disabled, empty or fully transparent would change no pixel, so it
      // is passed over and not counted as checked.
      if (!label->enabled() || label->text.empty() || label->color.a <= 0) continue;
      label->SetEnabled(false);
      const Frame hidden = Draw();
      label->SetEnabled(true);
      const Box box = ScreenBox(label->gameObject(), 2);
      // The two frames differ by this label alone, so the changed pixels are its drawn text; the
      // ones beyond the box are counted in outside.
      const Changed changed = Difference(shown, hidden, box);
      EXPECT_EQ(changed.outside, 0) << label->gameObject().name() << " \"" << label->text << "\" leaves its rectangle "
                                    << box.left << "," << box.top << ".." << box.right << "," << box.bottom << " in "
                                    << changed.inside;
      ++checked;
    }
    // At least four labels must have been compared; otherwise a screen that failed to open would
    // pass with nothing checked.
    EXPECT_GT(checked, 3);
  }
};

TEST_P(TextFit, TheMainScreenWithItsLongestNumbers) {
  SlotMachine::bAuto = true;
  MainPanel::Instance()->AutoButtonAction();  // AUTO SPIN ON, and the ignore-race switch shows
  MainPanel::Instance()->AutoButtonAction();
  MainPanel::Instance()->AutoButtonAction();
  SetText("Canvas/MainPanel/TopBar/CoinLabel", "123456789");
  SetText("Canvas/MainPanel/TopBar/VipLabel", "99999");
  SetText("Canvas/MainPanel/TopBar/VvipLabel", "99999");
  SetText("Canvas/MainPanel/BetRow/BetLabel", "<size=20>BET </size> 1048576");
  SetText("Canvas/MainPanel/RewardLabel", "8388608");
  ExpectEveryLabelInside("the spin controls");

  // The two panels share one place on the screen, so the spin controls are hidden before the
  // choice is shown and checked.
  Show("Canvas/MainPanel/SpinPanel", false);
  Show("Canvas/MainPanel/BettingPanel");
  SetText("LineMatchCountLabel", "8 Lines Match");
  ExpectEveryLabelInside("the HOLD / RACE choice");
}

TEST_P(TextFit, TheRaceWithItsBadgesAndOutcomes) {
  Show("Canvas/RacePanel");
  Step();
  RacePanel* race = scene.racePanel;
  race->vipRoot->SetActive(true);
  race->resultLeftLabel->gameObject().SetActive(true);
  race->resultRightLabel->gameObject().SetActive(true);
  // Both result labels take the same word, so each side is tried with each outcome. The ticket
  // text has two lines and tests the height as well as the width; the score is the largest signed
  // 32-bit number, ten digits long.
  for (const char* outcome : {"DRAW", "LOSE", "WIN"}) {
    race->resultLeftLabel->text = race->resultRightLabel->text = outcome;
    race->vipTicketLabel->text = "TICKET\n12";
    race->scoreLabel->text = "2147483647";
    ExpectEveryLabelInside(std::string("a race card: ") + outcome);
  }
}

TEST_P(TextFit, TheCouponModesTheDialogsAndThePayTable) {
  // The screens are opened one after another in the same scene. Each is closed before the next, so
  // that a failure is reported under the name of the screen it belongs to.
  scene.vipMainPanel->gameObject().SetActive(true);
  Show("Canvas/MainPanel/SpinPanel", false);
  ExpectEveryLabelInside("the VIP slot");
  scene.vipMainPanel->gameObject().SetActive(false);
  Show("Canvas/MainPanel/SpinPanel");

  UIController::Instance()->ShowIapPanelOrComeback(
      "Not enough VVIP coupon. Do you want buy or free charge VVIP coupon?");
  ExpectEveryLabelInside("the shortage dialog");
  AlertView::Instance()->Hide();

  scene.vipSelectPanel->gameObject().SetActive(true);
  ExpectEveryLabelInside("the slot chooser");
  scene.vipSelectPanel->gameObject().SetActive(false);

  scene.paytablePanel->HelpButtonAction();
  ExpectEveryLabelInside("the pay table");
}

TEST_P(TextFit, TheReviewDialog) {
  platform::RatingDialog::Show(std::make_shared<platform::ReviewOperation>(), {});
  ExpectEveryLabelInside("the rating dialog");
}

// The suffix names the shape in the test's name, such as 540x960. It must be unique for each shape
// and hold only letters, digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Shapes, TextFit, ::testing::ValuesIn(kShapes), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace

#endif  // BERRIMAX_HAS_SDL
