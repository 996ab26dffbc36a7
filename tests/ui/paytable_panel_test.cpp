// The pay-table screen in the game scene: opened from each mode's help button it shows that
// mode's symbols, line pays, bonuses and exact return; the back key and its close button
// close it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "account/ExitPanel.h"
#include "engine/ui/image.h"
#include "screens_scene.h"
#include "slot/SlotMathematics.h"
#include "ui/PaytablePanel.h"

namespace {

// Scene paths of the panel and of the two help buttons. The coin screen and the coupon screen have
// a help button each, and the two coupon modes share the second one.
constexpr const char* kPanel = "Canvas/PaytablePanel";
constexpr const char* kMainHelp = "Canvas/MainPanel/SpinPanel/HelpButton";
constexpr const char* kVipHelp = "Canvas/VipMainPanel/VipSpinPanel/HelpButton";

// Drives the pay table through real button presses and reads its labels back as text, so a check
// fails both on a wrong number and on wrong wording.
class PaytablePanelTest : public ScreensTest {
 protected:
  // The mode's table, through the buttons a player presses.
  bool Open(SlotGameType mode) {
    // The coin mode is the one the scene starts in, so its help button can be pressed at once. The
    // coupon modes have to be entered first.
    if (mode == SlotGameType::NORMAL) return Click(kMainHelp);
    // One coupon of each kind is enough to get past the chooser, which answers an empty purse with
    // a dialog instead of starting the mode.
    property->SetVipCoupon(1, false);
    property->SetVVipCoupon(1, false);
    const char* enter = mode == SlotGameType::VIP ? "EnterVIPButton" : "EnterVVIPButton";
    // The order matters: the chooser must be open before its entry button reacts, and the help
    // button shows only once the coupon mode is on. The chain stops at the first press that did
    // nothing and returns false.
    return Click("Canvas/MainPanel/SpinPanel/VipSlotButton") && Click(std::string("Canvas/VipSelectPanel/") + enter) &&
           Click(kVipHelp);
  }
  std::string Row(int i, const char* part = "PayLabel") {
    return Text(std::string(kPanel) + "/Rows/Row" + std::to_string(i) + "/" + part);
  }
  std::string Bonus(int i) { return Text(std::string(kPanel) + "/Bonuses/Bonus" + std::to_string(i) + "/PayLabel"); }
};

// The shipped sets: 5 normal, 4 VIP and 3 VVIP symbols.
TEST_F(PaytablePanelTest, EachModeShowsItsOwnPaysBonusesAndReturn) {
  // One coupon stakes 8 coins here, so 2 x BET is 16 coins and 3 x BET is 24. The line pays below
  // follow the same rule: 6 x BET is 48.
  const std::string coupon2 = "+2 x BET = 16 coins a coupon", coupon3 = "+3 x BET = 24 coins a coupon";
  const struct {
    SlotGameType mode;
    const char* title;
    std::vector<std::string> rows;
    std::vector<std::string> bonuses;
    const char* returnText;
    double shownReturn;  // the number in the return text
    const char* hitText;
  } cases[] = {
      {SlotGameType::NORMAL,
       "NORMAL PAY TABLE",
       {"x3 pays 2 x BET", "x3 pays 1 x BET", "x3 pays 1 x BET", "x3 pays 1 x BET", "x3 pays 1 x BET"},
       {"+2 x BET", "+2 x BET", "+3 x BET", "+2 x BET", "+3 x BET", "+2 x BET"},
       "Return: 40.92 % of coins staked",
       40.92,
       "Hit frequency: 28.14 % of spins"},
      {SlotGameType::VIP,
       "VIP PAY TABLE",
       {"x3 pays 6 x BET = 48 coins a coupon", "x3 pays 4 x BET = 32 coins a coupon",
        "x3 pays 2 x BET = 16 coins a coupon", "x3 pays 0, counts for the bonuses"},
       {coupon2, coupon2, coupon3, coupon2, coupon3, coupon2},
       "Return: 12.49 coins per coupon",
       12.49,
       "Hit frequency: 41.01 % of spins"},
      {SlotGameType::VVIP,
       "VVIP PAY TABLE",
       {"x3 pays 6 x BET = 48 coins a coupon", "x3 pays 4 x BET = 32 coins a coupon",
        "x3 pays 2 x BET = 16 coins a coupon"},
       {coupon2, coupon2, coupon3, coupon2, coupon3, coupon2},
       "Return: 29.96 coins per coupon",
       29.96,
       "Hit frequency: 62.90 % of spins"},
  };
  // The cases share one scene, so each has to end in the coin mode with the table closed; Open
  // starts from the coin screen's buttons.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(Open(c.mode));
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_EQ(Text(std::string(kPanel) + "/TitleLabel"), c.title);

    ASSERT_EQ(scene.slotMachine->gameType, c.mode);
    const std::vector<std::string>& sprites = scene.slotMachine->GetSpriteArray();
    // Must hold before the loop: c.rows is indexed with any i that lies inside the sprite set, so
    // a shorter list would be read past its end.
    ASSERT_EQ(sprites.size(), c.rows.size());
    // Walks the rows the panel owns, not the symbols of the mode, so that the surplus rows are
    // checked too. With the 3 VVIP symbols, row 3 and later must be switched off.
    for (int i = 0; i < static_cast<int>(scene.paytablePanel->rows.size()); ++i) {
      SCOPED_TRACE("row " + std::to_string(i));
      const bool inSet = i < static_cast<int>(sprites.size());
      EXPECT_EQ(scene.paytablePanel->rows[i]->activeSelf(), inSet);
      if (!inSet) continue;
      // The exact prefix matters to the next check, which skips its 8 characters and lets atoi
      // read up to the first non-digit: "x3 pays 6 x BET = 48 coins a coupon" gives 6, and "x3
      // pays 0, counts for the bonuses" gives 0.
      EXPECT_EQ(Row(i), c.rows[i]);
      // The pay shown is the one the spin pays.
      EXPECT_EQ(std::atoi(Row(i).c_str() + std::string("x3 pays ").size()), LineEvaluation::LinePayInBets(c.mode, i));
      // Row i carries symbol i of the machine's own set, the same index that LinePayInBets takes,
      // so icon and pay belong together.
      EXPECT_EQ(scene.paytablePanel->rowIcons[i]->sprite, sprites[i]);
    }
    for (int i = 0; i < LineEvaluation::kBonusCount; ++i) {
      EXPECT_EQ(Bonus(i), c.bonuses[i]) << "bonus " << i;
    }

    EXPECT_EQ(Text(std::string(kPanel) + "/ReturnLabel"), c.returnText);
    EXPECT_EQ(Text(std::string(kPanel) + "/HitLabel"), c.hitText);
    // The return shown is the exact one, rounded to two places.
    const auto figures = SlotMathematics::ComputeFigures(c.mode, static_cast<int>(sprites.size()));
    // Coins are shown as a percentage, so an expected win of 0.4092 bets becomes 40.92. The coupon
    // modes show coins per coupon, which needs no scaling.
    const double exact = c.mode == SlotGameType::NORMAL ? 100 * figures.expectedWinInBets : figures.coinsPerStakeUnit;
    // Half of the last shown digit: 40.92 stands for exact values from 40.915 to 40.925.
    EXPECT_NEAR(c.shownReturn, exact, 0.005);

    ASSERT_TRUE(Click(std::string(kPanel) + "/CloseButton"));
    EXPECT_FALSE(Shown(kPanel));
    if (c.mode != SlotGameType::NORMAL) {
      ASSERT_TRUE(Click("Canvas/VipMainPanel/VipSpinPanel/HomeButton"));  // back to coins for the next mode
    }
  }
  // Closing by the button must take the table off the back stack as well, or a later back press
  // would go to a hidden panel.
  EXPECT_TRUE(BackButtonController::Instance()->backStack.empty());
}

TEST_F(PaytablePanelTest, BackKeyClosesItAndTheNextOpensTheExitPanel) {
  ASSERT_TRUE(Open(SlotGameType::VIP));
  ASSERT_TRUE(Shown(kPanel));
  // The table is on top of the stack, so the next back press goes to it and not to the mode
  // beneath.
  EXPECT_EQ(BackButtonController::Instance()->backStack.back(), scene.paytablePanel);

  PressBack();
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_TRUE(Shown("Canvas/VipMainPanel"));  // the mode stays
  EXPECT_FALSE(hub->exitPanel->gameObject().activeSelf());

  PressBack();  // nothing left on the stack
  EXPECT_TRUE(hub->exitPanel->gameObject().activeSelf());
}

TEST_F(PaytablePanelTest, HelpShowsOnlyWithItsModesSpinControls) {
  EXPECT_TRUE(Shown(kMainHelp));
  EXPECT_FALSE(Shown(kVipHelp));
  ASSERT_TRUE(Open(SlotGameType::VVIP));
  EXPECT_FALSE(Shown(kMainHelp));
  EXPECT_TRUE(Shown(kVipHelp));
}

// A set the odds cannot be counted for must not stop the screen from opening.
TEST_F(PaytablePanelTest, SetTooLargeToCountShowsNoReturn) {
  // One symbol more than the odds can be counted for. The set is swapped before the table opens,
  // so the panel meets it while filling its labels.
  scene.slotMachine->fruiteSprites.assign(SlotMathematics::kMaxSymbols + 1, "symbols/normal_0");
  ASSERT_TRUE(Open(SlotGameType::NORMAL));
  EXPECT_EQ(Text(std::string(kPanel) + "/ReturnLabel"), "Return: not known for this symbol set");
  EXPECT_EQ(Text(std::string(kPanel) + "/HitLabel"), "Hit frequency: not known");
  // The pays do not depend on the count, so the first row still reads as it does with the shipped
  // set.
  EXPECT_EQ(Row(0), "x3 pays 2 x BET");
}

}  // namespace
