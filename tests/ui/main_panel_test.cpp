// The main panel in the whole game scene on the stepped clock: the bet ladder, the labels it
// writes, the wallet callbacks, auto-spin, HOLD in every ending, and the bet-label shake.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "analytics/GACenter.h"
#include "app/scene/game_scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "platform/analytics/fake_analytics.h"
#include "race/RacePanel.h"
#include "slot/SlotMachine.h"
#include "slot/SlotRoulette.h"
#include "support/game_scene_test.h"
#include "ui/MainPanel.h"
#include "ui/VipMainPanel.h"

namespace {

constexpr double kFrame = engine::Clock::kFrameSeconds;
constexpr double kMargin = 3 * kFrame;  // a tween begins on the frame after it is made
constexpr std::array<int, SlotMachine::kCellCount> kAllAlike{0, 0, 0, 0, 0, 0, 0, 0, 0};

class MainPanelTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // These pointers belong to this one build of the scene. A test that clears and rebuilds it
    // must go through the new scene's members, as panel and machine then point to destroyed
    // objects.
    scene = BuildGameScene(engine);
    panel = scene.mainPanel;
    machine = scene.slotMachine;
    Step();  // Start
    Step();  // the silent login with the fake's stored token uncovers the game
  }

  // A win waiting for the player's choice, as the slot machine leaves it.
  void OfferWin(int win) {
    // No spin is made and no bet is taken, so the wallet stays at its starting 1000 and a held win
    // of 40 makes 1040. The label is filled too, because HOLD counts it down.
    machine->score = win;
    panel->rewardLabel->text = std::to_string(win);
    machine->bettingPanel->SetActive(true);
    machine->spinPanel->SetActive(false);
  }
  // A real spin whose nine cells all stop on one symbol: every line matches.
  void SpinToWin() {
    machine->DoRoulette();
    // The goals are set after DoRoulette has begun the spin and before the clock moves, so they
    // replace the ones the reels would have stopped on. The extra frame below lets the last reel
    // finish.
    for (SlotRoulette* cell : machine->slotRoulettes) cell->goalIndex = kAllAlike[0];
    RunFor(SlotMachine::MaxRouletteTime + kFrame);
  }
  int CountEvent(const std::string& name) const {
    int n = 0;
    // Each comparison adds 0 or 1, so an event sent twice by a repeated press shows up as 2.
    for (const std::string& e : analytics->EventNames()) n += e == name;
    return n;
  }

  GameProperty* property = GameProperty::Instance();
  GameScene scene;
  MainPanel* panel = nullptr;
  SlotMachine* machine = nullptr;
};

TEST_F(MainPanelTest, StartWritesTheBetTheWalletAndTheAutoState) {
  EXPECT_EQ(MainPanel::Instance(), panel);
  EXPECT_EQ(panel->betLabel->text, "<size=20>BET </size> 8");
  EXPECT_EQ(panel->autoLabel->text, "AUTO SPIN\nOFF");
  EXPECT_EQ(panel->coinLabel->text, "1000");
  EXPECT_EQ(panel->vipLabel->text, "0");
  EXPECT_EQ(panel->vvipLabel->text, "0");
  EXPECT_FALSE(panel->ignoreRaceToggle->gameObject().activeSelf());
  // 8 is the lowest rung of the ladder, so there is nothing to halve to.
  EXPECT_FALSE(panel->betMinusButton->interactable);
  EXPECT_FALSE(panel->bottomBetPanel->activeSelf());
  // Panel and machine hold the same object, so hiding it through one hides it for the other.
  EXPECT_EQ(panel->bottomBetPanel, machine->bettingPanel);
}

TEST_F(MainPanelTest, StartSetsTheSwitchToTheStoredIgnoreRace) {
  // Stored before the scene is built again, because the panel reads the setting when it starts.
  property->SetIgnoreRace(true);
  engine.scene().Clear();
  scene = BuildGameScene(engine);
  Step();
  EXPECT_TRUE(scene.mainPanel->ignoreRaceToggle->isOn());
  // The switch works in the other direction as well: turning it off is written back to the
  // property.
  scene.mainPanel->ignoreRaceToggle->SetIsOn(false);
  EXPECT_FALSE(property->GetIgnoreRace());
}

// Plus doubles the bet if the result exceeds neither the maximum nor the coins. With 64 coins a
// bet of 32 may become 64; with 20 coins a bet of 16 may not become 32. At the minimum of 8 plus
// stays pressable even when doubling is refused: 16 is above 10 coins, so the bet stays 8.
TEST_F(MainPanelTest, BetLadder) {
  const struct {
    const char* name;
    int bet, coins, bestScore;
    bool plusPressable, minusPressable;
    int afterPlus, afterMinus;
  } cases[] = {
      {"minimum, doubling refused: plus still pressable", 8, 10, -1, true, false, 8, 8},
      {"minimum, doubling allowed", 8, 1000, -1, true, false, 16, 8},
      {"256 is above the maximum of 250", 128, 1000, 1000, false, true, 128, 64},
      {"128 is above the coins", 64, 100, -1, false, true, 64, 32},
      {"best score 1024 opens 256", 128, 1000, 1024, true, true, 256, 64},
      {"best score 2048 opens 512", 256, 1000, 2048, true, true, 512, 128},
      {"exactly twice the bet in coins", 32, 64, -1, true, true, 64, 16},
      {"16 halves to the minimum", 16, 20, -1, false, true, 16, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A static value, shared by the whole program, so each case sets its own.
    VantrelBackEnd::bestScore = c.bestScore;
    property->SetCoin(c.coins, false);
    property->SetBetting(c.bet);
    panel->RefreshBetButtons();
    EXPECT_EQ(panel->betPlusButton->interactable, c.plusPressable);
    EXPECT_EQ(panel->betMinusButton->interactable, c.minusPressable);

    // The action is called directly, past the button's interactable flag, so the refusal is
    // checked in the action itself: from 128 under the maximum of 250 it must leave 128.
    panel->BetPlusAction();
    EXPECT_EQ(property->GetBetting(), c.afterPlus);
    EXPECT_EQ(panel->betLabel->text, "<size=20>BET </size> " + std::to_string(c.afterPlus));

    // Put back first, so that minus starts from the case's bet: from 128 it must give 64 even
    // where plus had just made it 256.
    property->SetBetting(c.bet);
    panel->BetMinusAction();
    EXPECT_EQ(property->GetBetting(), c.afterMinus);
    EXPECT_EQ(panel->betLabel->text, "<size=20>BET </size> " + std::to_string(c.afterMinus));
  }
}

TEST_F(MainPanelTest, BetButtonsInTheSceneDriveTheLadder) {
  property->SetCoin(100000, false);
  scene.canvas->Find("MainPanel/BetRow/BetPlusButton")->GetComponent<engine::Button>()->Click();
  scene.canvas->Find("MainPanel/BetRow/BetPlusButton")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(property->GetBetting(), 32);
  // Two presses of plus took the bet from 8 to 32. Minus was disabled at the start, so a click
  // that is accepted shows that leaving the minimum enabled it.
  EXPECT_TRUE(panel->betMinusButton->Click());
  EXPECT_EQ(property->GetBetting(), 16);
  EXPECT_EQ(panel->betLabel->text, "<size=20>BET </size> 16");
}

TEST_F(MainPanelTest, AutoButtonFlipsTheFlagTheSwitchAndTheLabelWithoutSpinning) {
  engine::Button* autoButton = scene.spinPanel->Find("AutoButton")->GetComponent<engine::Button>();
  ASSERT_TRUE(autoButton->Click());
  EXPECT_TRUE(SlotMachine::bAuto);
  EXPECT_TRUE(panel->ignoreRaceToggle->gameObject().activeSelf());
  EXPECT_EQ(panel->autoLabel->text, "AUTO SPIN\nON");
  // Switching auto on only arms it; the first spin still needs the spin button.
  EXPECT_EQ(property->GetSpinCount(), 0);
  // The bet label refresh keeps the auto state.
  panel->RefreshBetButtons();
  EXPECT_EQ(panel->autoLabel->text, "AUTO SPIN\nON");

  ASSERT_TRUE(autoButton->Click());
  EXPECT_FALSE(SlotMachine::bAuto);
  EXPECT_FALSE(panel->ignoreRaceToggle->gameObject().activeSelf());
  EXPECT_EQ(panel->autoLabel->text, "AUTO SPIN\nOFF");
}

// The second argument chooses how the label follows: true counts up over half a second, false
// writes the new amount at once.
TEST_F(MainPanelTest, WalletChangesCountOrJumpWhileEnabledOnly) {
  property->AddCoin(500, true);
  RunFor(0.25);
  const int halfway = std::stoi(panel->coinLabel->text);
  // Only the range is checked midway, so the test does not depend on the easing of the count.
  EXPECT_GT(halfway, 1000);
  EXPECT_LT(halfway, 1500);
  RunFor(0.25 + kMargin);
  EXPECT_EQ(panel->coinLabel->text, "1500");

  property->AddVipCoupon(3, false);
  EXPECT_EQ(panel->vipLabel->text, "3");
  property->AddVVipCoupon(40, true);
  RunFor(0.5 + kMargin);
  EXPECT_EQ(panel->vvipLabel->text, "40");

  // An inactive panel must not react to the wallet, yet the wallet itself keeps changing
  // underneath.
  panel->gameObject().SetActive(false);
  property->AddCoin(1, false);
  property->AddVipCoupon(1, false);
  property->AddVVipCoupon(1, false);
  EXPECT_EQ(panel->coinLabel->text, "1500");
  EXPECT_EQ(panel->vipLabel->text, "3");
  EXPECT_EQ(panel->vvipLabel->text, "40");

  panel->gameObject().SetActive(true);
  property->AddCoin(1, false);
  // The label shows the wallet's total and does not add to its own text: 1500, plus the coin added
  // while the panel was off, plus this one, makes 1502.
  EXPECT_EQ(panel->coinLabel->text, "1502");
}

TEST_F(MainPanelTest, ShowCountCoinRunsTheLabelToTheWalletAndIdlesWhenItShowsIt) {
  // The label is set behind the wallet by hand, so the count has to run from the shown 200 to the
  // real 1000.
  panel->coinLabel->text = "200";
  panel->ShowCountCoin();
  RunFor(0.25);
  const int halfway = std::stoi(panel->coinLabel->text);
  EXPECT_GT(halfway, 200);
  EXPECT_LT(halfway, 1000);
  RunFor(0.25 + kMargin);
  EXPECT_EQ(panel->coinLabel->text, "1000");

  panel->ShowCountCoin();
  Step();
  EXPECT_EQ(panel->coinLabel->text, "1000");
}

TEST_F(MainPanelTest, HoldCreditsTheWinOnceAndReturnsToTheSpinControls) {
  OfferWin(40);
  machine->spinPanel->SetActive(false);
  // Spin controls are put in their mid-round state, so that the checks at the end prove HOLD gave
  // them back.
  panel->spinButton->interactable = false;
  engine::Button* hold = machine->bettingPanel->Find("HoldButton")->GetComponent<engine::Button>();
  ASSERT_TRUE(hold->Click());
  EXPECT_TRUE(hold->Click());  // the second press reaches the panel and is ignored
  // The coins are credited at the press, before the label has counted down. A second credit would
  // make 1080.
  EXPECT_EQ(property->GetCoin(), 1040);
  EXPECT_EQ(CountEvent("GAME_hold_main"), 1);

  RunFor(0.25);
  EXPECT_TRUE(machine->bettingPanel->activeSelf());  // still counting down
  RunFor(0.25 + kMargin);
  EXPECT_EQ(panel->rewardLabel->text, "");
  EXPECT_FALSE(machine->bettingPanel->activeSelf());
  EXPECT_TRUE(machine->spinPanel->activeSelf());
  EXPECT_TRUE(panel->spinButton->interactable);
  EXPECT_EQ(property->GetCoin(), 1040);
}

// With nothing to count down there is no wait: the clock is not moved here, and the choice must
// already be closed. The hold is still reported to analytics.
TEST_F(MainPanelTest, HoldOfAMatchThatWonNothingClosesTheChoiceAtOnce) {
  OfferWin(0);
  panel->HoldButtonAction();
  EXPECT_EQ(property->GetCoin(), 1000);
  EXPECT_EQ(panel->rewardLabel->text, "");
  EXPECT_FALSE(machine->bettingPanel->activeSelf());
  EXPECT_TRUE(machine->spinPanel->activeSelf());
  EXPECT_EQ(CountEvent("GAME_hold_main"), 1);
}

TEST_F(MainPanelTest, HoldInACouponModeShowsTheCouponSpinControls) {
  // The panel is made hidden, so finding it active later shows that HOLD chose it by the game
  // type. The normal spin panel, hidden by OfferWin, must stay hidden.
  engine::GameObject* vipSpin = engine::GameObject::Create("VipSpinPanel");
  vipSpin->SetActive(false);
  machine->vipSpinPanel = vipSpin;
  machine->gameType = SlotMachine::GAME_TYPE::VIP;
  OfferWin(0);
  panel->HoldButtonAction();
  EXPECT_FALSE(machine->spinPanel->activeSelf());
  EXPECT_TRUE(vipSpin->activeSelf());
  EXPECT_FALSE(machine->bettingPanel->activeSelf());
}

TEST_F(MainPanelTest, RaceAfterHoldIsIgnored) {
  OfferWin(40);
  panel->HoldButtonAction();
  // Pressed while the win counts down. The 40 coins are already in the wallet, so a race now would
  // stake a win that has been paid.
  machine->bettingPanel->Find("RaceButton")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(panel->racePanel->gameObject().activeSelf());
  RunFor(0.5 + kMargin);
  EXPECT_EQ(property->GetCoin(), 1040);
}

TEST_F(MainPanelTest, AutomaticHoldSpinsAgainWhenTheCountEnds) {
  SlotMachine::bAuto = true;
  property->SetIgnoreRace(true);
  SpinToWin();
  const int win = machine->score;
  ASSERT_GT(win, 0);
  // The spin took the bet of 8 from 1000; the win is not in the wallet until the hold.
  EXPECT_EQ(property->GetCoin(), 992);
  RunFor(0.3 - 2 * kFrame);  // the machine holds by itself 0.3 s after the win
  EXPECT_EQ(property->GetCoin(), 992);
  // The wait before ended just short of 0.3 s and these three frames carry it across, which pins
  // the moment of the hold from both sides.
  RunFor(3 * kFrame);
  EXPECT_EQ(property->GetCoin(), 992 + win);
  EXPECT_EQ(property->GetSpinCount(), 1);
  RunFor(0.5 + kMargin);  // the win label has counted down: the next spin starts
  // The next spin waits for the end of the count, so the win was credited before a second bet was
  // taken.
  EXPECT_EQ(property->GetSpinCount(), 2);
  EXPECT_FALSE(panel->spinButton->interactable);  // the reels turn again
}

TEST_F(MainPanelTest, AutoSwitchedOffDuringTheAutomaticHoldGivesTheControlsBack) {
  SlotMachine::bAuto = true;
  property->SetIgnoreRace(true);
  SpinToWin();
  EXPECT_FALSE(panel->spinButton->interactable);  // held automatically: no choice offered
  RunFor(0.3 + kMargin);
  ASSERT_TRUE(MainPanel::bClickHod);
  // Auto is switched off between the hold and the end of its count. The flag must therefore be
  // looked at again when the count ends: no second spin starts, and the buttons locked for the
  // automatic round are released.
  panel->AutoButtonAction();
  RunFor(0.5 + kMargin);
  EXPECT_EQ(property->GetSpinCount(), 1);
  EXPECT_TRUE(panel->spinButton->interactable);
  EXPECT_TRUE(panel->vipSlotButton->interactable);
  EXPECT_TRUE(panel->homeButton->interactable);
  EXPECT_EQ(panel->rewardLabel->text, "");
}

TEST_F(MainPanelTest, BetShakeIsRedUntilItEndsAndRestartsOnTheSameTween) {
  engine::Transform& place = panel->betLabel->transform();
  const engine::Vec3 home = place.localPosition();
  panel->ShakeBetLabel();
  // A copy of the handle, kept to show later that a new shake reuses this tween instead of making
  // a second one.
  const engine::Tween first = panel->betLabelTween;
  EXPECT_EQ(panel->betLabel->color, engine::Color::Red());
  RunFor(0.25);
  EXPECT_NE(place.localPosition(), home);
  RunFor(0.25 + kMargin);
  EXPECT_EQ(panel->betLabel->color, engine::Color::White());
  EXPECT_EQ(place.localPosition(), home);

  // A refused spin mid-shake starts the same shake over.
  panel->ShakeBetLabel();
  RunFor(0.3);
  panel->ShakeBetLabel();
  EXPECT_EQ(panel->betLabelTween, first);
  // By now 0.6 s have passed since the first shake began, longer than its 0.5 s, so red here means
  // the restart took effect. The last wait completes 0.5 s from the restart.
  RunFor(0.3);
  EXPECT_EQ(panel->betLabel->color, engine::Color::Red());
  RunFor(0.2 + kMargin);
  EXPECT_EQ(panel->betLabel->color, engine::Color::White());
  // The restart came while the label was off its place, and it must still end at home: a shake
  // that took the displaced position as its start would leave the label shifted.
  EXPECT_EQ(place.localPosition(), home);
}

TEST_F(MainPanelTest, ARefusedSpinShakesTheBetLabel) {
  // 4 coins do not cover the bet of 8, so the click is refused and the label turns red within the
  // same call, with no frame stepped.
  property->SetCoin(4, false);
  panel->spinButton->Click();
  EXPECT_EQ(panel->betLabel->color, engine::Color::Red());
  EXPECT_TRUE(static_cast<bool>(panel->betLabelTween));
}

}  // namespace
