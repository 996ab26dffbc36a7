// The coupon modes in the game scene: entry through the chooser with and without coupons, the
// stake steps, the labels, the camera colours, home, auto-spin, the refused spin's shake and
// the coupon callbacks.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "foundation/Util.h"
#include "screens_scene.h"
#include "store/IapPanel.h"
#include "ui/VipSelectPanel.h"

namespace {

// Three frames of slack for waits: the clock moves in whole frames, so a timed end may fall a
// little after its nominal time.
constexpr double kMargin = 3 * engine::Clock::kFrameSeconds;

// Enters the coupon modes the way a player does, then compares the machine's mode, the panel's
// widgets and the static stakes.
class VipModesTest : public ScreensTest {
 protected:
  VipMainPanel* panel() { return scene.vipMainPanel; }
  SlotMachine* machine() { return scene.slotMachine; }
  // True means that both buttons reacted, not that the mode began: without coupons the entry
  // button still counts as pressed and brings up a dialog. Callers check gameType or the panel for
  // the outcome.
  bool Enter(const char* button) {
    return Click("Canvas/MainPanel/SpinPanel/VipSlotButton") && Click(std::string("Canvas/VipSelectPanel/") + button);
  }
  engine::Color CameraColor() { return scene.camera->backgroundColor; }
  // The raw label text, size tags included, so the expected strings have to carry the tags too.
  std::string Ticket() { return panel()->ticketLabel->text; }
};

TEST_F(VipModesTest, EntryWithAndWithoutCoupons) {
  property->SetVipCoupon(0, false);
  // Coupons of one kind only: the same open chooser must turn the VIP button down and let the VVIP
  // button through.
  property->SetVVipCoupon(2, false);

  ASSERT_TRUE(Enter("EnterVIPButton"));
  EXPECT_EQ(Text("Canvas/AlertView/TitleText"), "Not enough vip coupon. Do you want buy or free charge vip coupon?");
  EXPECT_EQ(Text("Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton/Label"), "OK");
  EXPECT_EQ(machine()->gameType, SlotMachine::GAME_TYPE::NORMAL);
  EXPECT_TRUE(Shown("Canvas/VipSelectPanel"));  // the chooser stays
  ASSERT_TRUE(Click("Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton"));
  EXPECT_TRUE(Shown("Canvas/IapPanel"));
  hub->iapPanel->gameObject().SetActive(false);

  // Pressed directly and not through Enter, because the refusal left the chooser open and its
  // opening button need not be used again.
  ASSERT_TRUE(Click("Canvas/VipSelectPanel/EnterVVIPButton"));
  EXPECT_EQ(machine()->gameType, SlotMachine::GAME_TYPE::VVIP);
  EXPECT_FALSE(Shown("Canvas/VipSelectPanel"));
  EXPECT_TRUE(Shown("Canvas/VipMainPanel"));
  EXPECT_EQ(CameraColor(), Vantrel::Util::ConvertColor(59, 23, 75));
  EXPECT_EQ(panel()->centerModeLabel->text, "VVIP");
  EXPECT_TRUE(panel()->centerModeLabel->gameObject().activeSelf());
  EXPECT_EQ(panel()->modeLabel->text, "VVIP");
  EXPECT_EQ(panel()->modeBGImage->color, engine::Color::White());
  // The stake starts at 1 although two coupons are there; it does not begin at the maximum.
  EXPECT_EQ(Ticket(), "<size=20>BET </size> 1");
  EXPECT_EQ(panel()->autoLabel->text, "AUTO\nOFF");
  EXPECT_FALSE(Shown("Canvas/MainPanel/SpinPanel"));
  EXPECT_TRUE(Shown("Canvas/VipMainPanel/VipSpinPanel"));
  EXPECT_TRUE(BackButtonController::Instance()->backStack.empty());  // the chooser left the stack
}

TEST_F(VipModesTest, VvipWithoutCouponsShowsItsOwnText) {
  // Three coupons of the other kind do not help: each mode looks at its own.
  property->SetVipCoupon(3, false);
  ASSERT_TRUE(Enter("EnterVVIPButton"));
  EXPECT_EQ(Text("Canvas/AlertView/TitleText"), "Not enough VVIP coupon. Do you want buy or free charge VVIP coupon?");
  // In the chooser, refusing the shop just closes the dialog. There is no mode to leave yet, so
  // the player can still pick the other one.
  ASSERT_TRUE(Click("Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton"));
  EXPECT_FALSE(Shown("Canvas/IapPanel"));
  EXPECT_TRUE(Shown("Canvas/VipSelectPanel"));
}

TEST_F(VipModesTest, VipModeLooks) {
  property->SetVipCoupon(1, false);
  ASSERT_TRUE(Enter("EnterVIPButton"));
  EXPECT_EQ(machine()->gameType, SlotMachine::GAME_TYPE::VIP);
  EXPECT_EQ(CameraColor(), Vantrel::Util::ConvertColor(7, 59, 77));
  EXPECT_EQ(panel()->centerModeLabel->text, "VIP");
  EXPECT_EQ(panel()->modeLabel->text, "VIP");
  // VIP tints the mode's background to half grey at full opacity, where VVIP leaves it white.
  EXPECT_EQ(panel()->modeBGImage->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

// Runs the plus and minus buttons into both limits in each mode. Starting at 1 with three coupons,
// the stake goes 2, 3, stays at 3, then 2, 1 and stays at 1.
TEST_F(VipModesTest, StakeSteps) {
  const struct {
    const char* button;
    int coupons;
    const char* stakeKeptApart;  // the other mode's stake must not move
  } modes[] = {{"EnterVIPButton", 3, "vvip"}, {"EnterVVIPButton", 3, "vip"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.button);
    // The stakes are static and carry over from round to round, while the steps below count on
    // both starting at 1.
    ResetGameStatics();
    // Both kinds are stocked, so the other mode's stake would have room to move if a button
    // changed the wrong one. With no coupons there, its staying at 1 would prove little.
    property->SetVipCoupon(m.coupons, false);
    property->SetVVipCoupon(m.coupons, false);
    ASSERT_TRUE(Enter(m.button));
    const bool vip = machine()->gameType == SlotMachine::GAME_TYPE::VIP;
    // References, not copies: the buttons change the static behind them, and the checks in the
    // loop have to see the new value after each press.
    int& stake = vip ? VipMainPanel::vipBetting : VipMainPanel::vipvipBetting;
    const int& other = vip ? VipMainPanel::vipvipBetting : VipMainPanel::vipBetting;

    const struct {
      const char* button;
      int stake;
    } steps[] = {{"PlusButton", 2},  {"PlusButton", 3},  {"PlusButton", 3},    // stops at the coupons
                 {"MinusButton", 2}, {"MinusButton", 1}, {"MinusButton", 1}};  // and at 1
    for (const auto& s : steps) {
      ASSERT_TRUE(Click(std::string("Canvas/VipMainPanel/TicketBar/") + s.button));
      EXPECT_EQ(stake, s.stake);
      EXPECT_EQ(Ticket(), "<size=20>BET </size> " + std::to_string(s.stake));
    }
    EXPECT_EQ(other, 1);
    // Back to the coin screen, because the next round enters through a button that belongs to it.
    ASSERT_TRUE(Click("Canvas/VipMainPanel/VipSpinPanel/HomeButton"));
  }
}

TEST_F(VipModesTest, CouponChangesRewriteTheLabelWhileShownOnly) {
  property->SetVipCoupon(2, false);
  ASSERT_TRUE(Enter("EnterVIPButton"));
  ASSERT_TRUE(Click("Canvas/VipMainPanel/TicketBar/PlusButton"));
  // A marker the panel would not write itself: if it is gone afterwards the label was rewritten,
  // and if it is still there nothing touched it.
  panel()->ticketLabel->text = "stale";
  property->AddVipCoupon(2, true);  // a purchase, say
  // The coupons went from 2 to 4, which raises the limit but not the stake, so the label comes
  // back with the same 2.
  EXPECT_EQ(Ticket(), "<size=20>BET </size> 2");
  EXPECT_EQ(VipMainPanel::vipBetting, 2);

  ASSERT_TRUE(Click("Canvas/VipMainPanel/VipSpinPanel/HomeButton"));
  // The same marker with the panel hidden. Coupons of both kinds are added, and neither change may
  // write to the label.
  panel()->ticketLabel->text = "stale";
  property->AddVipCoupon(1, true);
  property->AddVVipCoupon(1, true);
  EXPECT_EQ(Ticket(), "stale");
}

TEST_F(VipModesTest, HomeRestoresTheNormalModeAndTheStakeIsKept) {
  EXPECT_EQ(CameraColor(), Vantrel::Util::ConvertColor(34, 42, 63));  // the coin mode's from the start
  property->SetVVipCoupon(5, false);
  ASSERT_TRUE(Enter("EnterVVIPButton"));
  ASSERT_TRUE(Click("Canvas/VipMainPanel/TicketBar/PlusButton"));
  ASSERT_TRUE(Click("Canvas/VipMainPanel/VipSpinPanel/HomeButton"));
  EXPECT_EQ(machine()->gameType, SlotMachine::GAME_TYPE::NORMAL);
  EXPECT_EQ(CameraColor(), Vantrel::Util::ConvertColor(34, 42, 63));
  EXPECT_TRUE(Shown("Canvas/MainPanel/SpinPanel"));
  EXPECT_FALSE(Shown("Canvas/VipMainPanel"));
  EXPECT_FALSE(Shown("Canvas/VipMainPanel/VipSpinPanel"));

  // The second entry does not start over at 1: the stake raised before going home is still there
  // and the label shows it.
  ASSERT_TRUE(Enter("EnterVVIPButton"));
  EXPECT_EQ(Ticket(), "<size=20>BET </size> 2");
}

TEST_F(VipModesTest, AutoIsSharedWithTheNormalMode) {
  property->SetVipCoupon(1, false);
  ASSERT_TRUE(Enter("EnterVIPButton"));
  // The switch for ignoring races belongs to auto-spin and stays hidden while that is off.
  EXPECT_FALSE(panel()->ignoreRaceToggle->gameObject().activeSelf());
  ASSERT_TRUE(Click("Canvas/VipMainPanel/VipSpinPanel/AutoButton"));
  EXPECT_TRUE(SlotMachine::bAuto);
  EXPECT_EQ(panel()->autoLabel->text, "AUTO\nON");
  EXPECT_TRUE(panel()->ignoreRaceToggle->gameObject().activeSelf());
  ASSERT_TRUE(Click("Canvas/VipMainPanel/VipSpinPanel/HomeButton"));
  EXPECT_TRUE(SlotMachine::bAuto);
  EXPECT_EQ(Text("Canvas/MainPanel/SpinPanel/AutoButton/AutoLabel"), "AUTO SPIN\nON");
  EXPECT_TRUE(Shown("Canvas/MainPanel/SpinPanel/IgnoreRaceToggle"));

  // The flag is cleared behind the panels' backs, with no button press to update them. The label
  // and the switch must therefore be worked out afresh on entry, or they would still show ON.
  SlotMachine::bAuto = false;
  ASSERT_TRUE(Enter("EnterVIPButton"));
  EXPECT_EQ(panel()->autoLabel->text, "AUTO\nOFF");
  EXPECT_FALSE(panel()->ignoreRaceToggle->gameObject().activeSelf());
}

TEST_F(VipModesTest, IgnoreRaceSwitchFollowsTheStoredSetting) {
  property->SetIgnoreRace(true);
  property->SetVipCoupon(1, false);
  ASSERT_TRUE(Enter("EnterVIPButton"));
  // The switch takes over the stored setting in the panel's first frame, so it is not read before
  // that.
  Step();  // the panel's first frame
  EXPECT_TRUE(panel()->ignoreRaceToggle->isOn());
  // The other direction: changing the switch writes the setting back at once, with no frame in
  // between.
  panel()->ignoreRaceToggle->SetIsOn(false);
  EXPECT_FALSE(property->GetIgnoreRace());
}

// The coupons dropped below the stake since it was raised: the spin is refused with the shake
// and the dialog that leads to the shop or home.
TEST_F(VipModesTest, RefusedSpinShakesTheStakeRed) {
  property->SetVipCoupon(2, false);
  ASSERT_TRUE(Enter("EnterVIPButton"));
  ASSERT_TRUE(Click("Canvas/VipMainPanel/TicketBar/PlusButton"));
  // The stake of 2 could only be set while two coupons were there. Lowering them afterwards leaves
  // it at 2 with one coupon, which the spin has to refuse.
  property->SetVipCoupon(1, false);
  // The resting place, noted before the shake moves the label, so that the end of the shake can be
  // compared with it.
  const engine::Vec3 home = panel()->ticketLabel->transform().localPosition();

  ASSERT_TRUE(Click("Canvas/VipMainPanel/VipSpinPanel/SpinButton"));
  EXPECT_EQ(panel()->ticketLabel->color, engine::Color::Red());
  EXPECT_EQ(Text("Canvas/AlertView/TitleText"), "Not enough vip coupon. Do you want buy or free charge vip coupon?");
  EXPECT_EQ(Text("Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton/Label"), "back normal slot");
  // Keeps the handle of the first shake, to tell below whether the second one reuses it.
  const engine::Tween shake = panel()->ticketLabelTween;
  // The shake lasts half a second. After it the label must be white again and exactly back in
  // place, or repeated refusals would make it drift.
  RunFor(0.5 + kMargin);
  EXPECT_EQ(panel()->ticketLabel->color, engine::Color::White());
  EXPECT_EQ(panel()->ticketLabel->transform().localPosition(), home);

  panel()->ShakeTicketLabel();  // the same shake, replayed
  // The same tween is played again and no new one is made, so its colour and position must start
  // and end as they did the first time.
  EXPECT_TRUE(panel()->ticketLabelTween == shake);
  EXPECT_EQ(panel()->ticketLabel->color, engine::Color::Red());
  RunFor(0.5 + kMargin);
  EXPECT_EQ(panel()->ticketLabel->color, engine::Color::White());
}

TEST_F(VipModesTest, BackClosesTheChooserAndShowsTheSpinArea) {
  ASSERT_TRUE(Click("Canvas/MainPanel/SpinPanel/VipSlotButton"));
  // Opening the chooser puts one entry on the back stack, and that entry is what makes the back
  // key close it.
  EXPECT_EQ(BackButtonController::Instance()->backStack.size(), 1u);
  PressBack();
  EXPECT_FALSE(Shown("Canvas/VipSelectPanel"));
  EXPECT_TRUE(Shown("Canvas/MainPanel/SpinPanel"));
  ASSERT_TRUE(Click("Canvas/MainPanel/SpinPanel/VipSlotButton"));
  // The chooser's own button has to clear the entry as the back key does; a leftover would swallow
  // the next back press.
  ASSERT_TRUE(Click("Canvas/VipSelectPanel/CloseButton"));
  EXPECT_TRUE(BackButtonController::Instance()->backStack.empty());
}

}  // namespace
