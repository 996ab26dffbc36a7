// The spin: the stake of each mode and its refusals, the steps of a spin, the evaluation
// with what it shows, the race and hold choice, and the bet-doubling rule.

#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/sprite_renderer.h"
#include "race/RacePanel.h"
#include "slot/BigWinBanner.h"
#include "slot_scene.h"

namespace {

using GAME_TYPE = SlotMachine::GAME_TYPE;

// Adds to the scene fixture three read-only looks at what the machine shows: cell backgrounds,
// drawn lines and active panels. The tests drive a spin through DoRoulette or SpinTo, advance the
// stepped clock, and then compare wallet, labels, sounds and events with the expected state.
class SlotMachineTest : public SlotSceneTest {
 protected:
  // Compares the sprite name exactly and returns the cell indexes in ascending order, so an
  // expected list has to be sorted too.
  std::vector<int> CellsWithBackground(const std::string& sprite) const {
    std::vector<int> cells;
    for (int cell = 0; cell < 9; ++cell)
      if (machine->slotRoulettes[cell]->bgSpriteRenderer->sprite == sprite) cells.push_back(cell);
    return cells;
  }
  // Counts the children of the line root, so it relies on one child for each matched line and none
  // after a clear.
  int DrawnLines() const { return machine->slotLineRoot->childCount(); }
  // A null object counts as not shown, so an EXPECT_FALSE on it passes for a missing object as
  // well as for a hidden one.
  bool Shown(const engine::GameObject* object) const { return object && object->activeSelf(); }
};

// With 7 coins the default bet of 8 is one coin out of reach. The refusal must leave the wallet,
// spin count, cells, sounds and analytics as they were, and may touch only the bet label, the log
// and the buttons.
TEST_F(SlotMachineTest, RefusedCoinSpinLeavesEverythingButTheButtons) {
  GameProperty::Instance()->SetCoin(7, false);
  Step();
  // The results are noted before the press, because a spin that wrongly started would draw new
  // ones.
  std::array<int, 9> results{};
  for (int cell = 0; cell < 9; ++cell) results[cell] = machine->slotRoulettes[cell]->goalIndex;
  main->spinButton->interactable = false;  // as a running auto spin leaves it

  machine->DoRoulette();
  EXPECT_EQ(main->betLabel->color, engine::Color::Red());  // the bet label shakes
  RunFor(4.0);

  EXPECT_EQ(Coins(), 7);
  EXPECT_EQ(SpinCount(), 0);
  for (int cell = 0; cell < 9; ++cell) {
    EXPECT_EQ(machine->slotRoulettes[cell]->goalIndex, results[cell]);
    EXPECT_EQ(machine->slotRoulettes[cell]->contentView->transform().localPosition().y, 0.0f);
  }
  // The spin button was switched off before the press, so this holds only if the refusal itself
  // switches it back on.
  EXPECT_TRUE(SpinControlsUsable());
  EXPECT_TRUE(Logged("Not enough coin!!"));
  EXPECT_EQ(CountEvent("GAME_spin_normal"), 0);
  EXPECT_TRUE(Played().empty());
  EXPECT_FALSE(machine->IsInvoking("MakeResultLines"));
}

// Each case is short of its stake, by exactly one coupon. The 1000 coins in the wallet would cover
// a bet, so the check on them also shows that a coupon mode does not fall back to coins.
TEST_F(SlotMachineTest, RefusedCouponSpinsTakeNothing) {
  const struct {
    GAME_TYPE mode;
    int coupons;
    int stake;
    const char* logLine;
  } cases[] = {
      {GAME_TYPE::VIP, 0, 1, "Not enough vip coupon"},
      {GAME_TYPE::VIP, 2, 3, "Not enough vip coupon"},
      {GAME_TYPE::VVIP, 0, 1, "Not enough vvip coupon"},
      {GAME_TYPE::VVIP, 1, 2, "Not enough vvip coupon"},
  };
  GameProperty* property = GameProperty::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logLine + std::string(" ") + std::to_string(c.coupons));
    // Neighbouring cases expect the same message, so without a new capture the first refusal's
    // line would satisfy the second case.
    engine.log().StartCapture();  // afresh for this case
    machine->gameType = c.mode;
    property->SetVipCoupon(c.coupons, false);
    property->SetVVipCoupon(c.coupons, false);
    // Both modes get the same stake and the same number of coupons, so one row format serves
    // either mode and the check of both wallets also catches a charge to the wrong one.
    VipMainPanel::vipBetting = VipMainPanel::vipvipBetting = c.stake;
    machine->DoRoulette();
    EXPECT_EQ(property->GetVipCoupon(), c.coupons);
    EXPECT_EQ(property->GetVVipCoupon(), c.coupons);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(SpinCount(), 0);
    EXPECT_TRUE(Logged(c.logLine));
    EXPECT_TRUE(SpinControlsUsable());
    EXPECT_FALSE(machine->IsInvoking("MakeResultLines"));
  }
  // Checked once after the loop, since events pile up over the cases: none of the four refusals
  // may have reported a spin.
  EXPECT_TRUE(Events().empty());
}

// A coupon counts as 8 coins of betting: 2 VIP coupons give 16 and 5 VVIP coupons give 40, while
// coins stay at 1000. In the normal mode the bet itself is the stake, so 32 leaves 968.
TEST_F(SlotMachineTest, StakeOfEachMode) {
  const struct {
    GAME_TYPE mode;
    int stake;  // coins at the bet, or coupons
    int betting;
    int coinsAfter, vipAfter, vvipAfter;
    const char* event;
  } cases[] = {
      {GAME_TYPE::NORMAL, 32, 32, 968, 5, 5, "GAME_spin_normal"},
      {GAME_TYPE::VIP, 2, 16, 1000, 3, 5, "GAME_spin_vip"},
      {GAME_TYPE::VVIP, 1, 8, 1000, 5, 4, "GAME_spin_vvip"},
      {GAME_TYPE::VVIP, 5, 40, 1000, 5, 0, "GAME_spin_vvip"},
  };
  GameProperty* property = GameProperty::Instance();
  int spins = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event + std::string(" ") + std::to_string(c.stake));
    property->SetCoin(1000, false);
    property->SetVipCoupon(5, false);
    property->SetVVipCoupon(5, false);
    property->SetBetting(c.mode == GAME_TYPE::NORMAL ? c.stake : 8);
    VipMainPanel::vipBetting = VipMainPanel::vipvipBetting = c.stake;
    machine->gameType = c.mode;
    machine->DoRoulette();
    EXPECT_EQ(machine->betting, c.betting);
    EXPECT_EQ(machine->Betting(), c.betting);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(property->GetVipCoupon(), c.vipAfter);
    EXPECT_EQ(property->GetVVipCoupon(), c.vvipAfter);
    // The scene lives on through all cases, so the spin count accumulates and is compared with a
    // running total.
    EXPECT_EQ(SpinCount(), ++spins);
    EXPECT_EQ(Events().back(), c.event);
    EXPECT_EQ(main->coinLabel->text, std::to_string(c.coinsAfter));  // the stake jumps, it is not counted
    // The spin is played out on a board without a match, so no win or open choice is carried into
    // the next case.
    SetResults(kNoMatch);
    RunFor(3.6);
  }
}

TEST_F(SlotMachineTest, SpinStartsClearsAndSchedulesTheEvaluation) {
  SpinTo({0, 0, 0, 1, 2, 3, 4, 3, 2});  // the top row
  ASSERT_EQ(DrawnLines(), 1);
  // The first win has to be held and its label counted down before the controls can be tested on a
  // fresh spin.
  machine->HoldButtonAction();
  RunFor(1.0);
  ASSERT_TRUE(SpinControlsUsable());

  machine->DoRoulette();
  EXPECT_FALSE(main->spinButton->interactable);
  EXPECT_FALSE(main->vipSlotButton->interactable);
  EXPECT_FALSE(main->homeButton->interactable);
  EXPECT_EQ(DrawnLines(), 0);
  EXPECT_EQ(CellsWithBackground("cells/normal_bg").size(), 9u);
  EXPECT_FALSE(MainPanel::bClickHod);
  // Stops the test here if fewer than two clips were played, because size() - 2 is unsigned and
  // would wrap to a huge index.
  ASSERT_GE(Played().size(), 2u);  // the stake's coin clip, cut by the roulette clip
  EXPECT_EQ(Played()[Played().size() - 2], "coinGetClip");
  EXPECT_EQ(Played().back(), "rouletteClip");

  // The results go in after DoRoulette, which draws its own for each spin; set earlier, they would
  // be overwritten.
  SetResults({1, 1, 1, 1, 1, 1, 0, 2, 3});  // two rows
  // Stops two frames before the evaluation is due; the three frames run afterwards end one frame
  // past it. The pair of checks thus pins the moment to within a few frames.
  RunFor(SlotMachine::MaxRouletteTime - 2 * kFrame);
  EXPECT_TRUE(machine->IsInvoking("MakeResultLines"));
  EXPECT_EQ(machine->matchCount, 1);  // still the previous spin's
  RunFor(3 * kFrame);
  EXPECT_FALSE(machine->IsInvoking("MakeResultLines"));
  EXPECT_EQ(machine->matchCount, 2);
}

// Scores are bets won times the betting. Nine cells of symbol 0 at a bet of 8 give eight lines of
// 2 bets plus 10 bets of bonuses, 26 * 8 = 208. The centre cross on symbol 1 gives two lines of 1
// plus a bonus of 2, 4 * 16 = 64.
TEST_F(SlotMachineTest, EvaluationShowsTheWinAndOffersTheChoice) {
  const struct {
    const char* name;
    GAME_TYPE mode;
    int stake;
    Cells cells;
    std::vector<const char*> lines;
    int score;
    std::vector<int> matchedCells;
  } cases[] = {
      {"all nine alike",
       GAME_TYPE::NORMAL,
       8,
       {0, 0, 0, 0, 0, 0, 0, 0, 0},
       {"TOP_HORIZONTAL", "MID_HORIZONTAL", "BTM_HORIZONTAL", "LEFT_VERTICAL", "MDI_VERTICAL", "RIGHT_VERTICAL",
        "LT_CROSS", "RT_CROSS"},
       208,
       {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"centre cross",
       GAME_TYPE::NORMAL,
       16,
       {0, 1, 2, 1, 1, 1, 3, 1, 4},
       {"MID_HORIZONTAL", "MDI_VERTICAL"},
       64,
       {1, 3, 4, 5, 7}},
      {"VIP top row", GAME_TYPE::VIP, 1, {0, 0, 0, 1, 2, 3, 2, 3, 1}, {"TOP_HORIZONTAL"}, 48, {0, 1, 2}},
      {"VIP diagonals", GAME_TYPE::VIP, 1, {2, 0, 2, 1, 2, 3, 2, 3, 2}, {"LT_CROSS", "RT_CROSS"}, 48, {0, 2, 4, 6, 8}},
      {"VVIP stake 1", GAME_TYPE::VVIP, 1, {1, 1, 1, 0, 2, 0, 2, 0, 2}, {"TOP_HORIZONTAL"}, 32, {0, 1, 2}},
  };
  GameProperty* property = GameProperty::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.log().StartCapture();  // afresh for this case
    property->SetCoin(1000, false);
    property->SetVipCoupon(5, false);
    property->SetVVipCoupon(5, false);
    // In the coupon cases this sets the bet to 1, yet the VIP top row still scores 6 * 8 = 48: the
    // coupon's worth does not depend on the coin bet.
    property->SetBetting(c.stake);
    VipMainPanel::vipBetting = VipMainPanel::vipvipBetting = c.stake;
    machine->gameType = c.mode;

    SpinTo(c.cells);

    const int matched = static_cast<int>(c.lines.size());
    EXPECT_EQ(machine->matchCount, matched);
    EXPECT_EQ(machine->score, c.score);
    const bool big = BigWinBanner::IsBig(c.score, machine->betting);
    EXPECT_EQ(Played().back(), "lineMatchClip");
    RunFor(1.3);  // the win counts up into its label; a big win's fanfare comes after the count
    EXPECT_EQ(main->rewardLabel->text, std::to_string(c.score));
    EXPECT_EQ(Played().back(), big ? "bigWinClip" : "lineMatchClip");
    EXPECT_EQ(machine->lineMatchCountLabel->text, std::to_string(matched) + " Line Match");
    EXPECT_TRUE(Shown(machine->bettingPanel));
    EXPECT_FALSE(Shown(machine->spinPanel));
    EXPECT_TRUE(machine->lineMatchCountLabel->gameObject().activeInHierarchy());
    EXPECT_EQ(DrawnLines(), matched);
    // The match count alone would not show a wrong line standing in for the right one, so each
    // expected line is also looked up by name in the log.
    for (const char* line : c.lines) EXPECT_TRUE(Logged(std::string("smae ---> linetype ==> ") + line)) << line;
    EXPECT_EQ(CellsWithBackground("cells/match_bg"), c.matchedCells);
    EXPECT_TRUE(SpinControlsUsable());
    EXPECT_EQ(Coins(), c.mode == GAME_TYPE::NORMAL ? 1000 - c.stake : 1000);  // the win waits for HOLD

    // Holding the win closes the choice and lets the labels settle before the next case resets the
    // wallet.
    machine->HoldButtonAction();
    RunFor(1.0);
  }
}

TEST_F(SlotMachineTest, SpinWithoutAMatchReturnsToIdle) {
  SpinTo(kNoMatch);
  EXPECT_EQ(machine->score, 0);
  EXPECT_EQ(machine->matchCount, 0);
  EXPECT_FALSE(Shown(machine->bettingPanel));
  EXPECT_TRUE(Shown(machine->spinPanel));
  EXPECT_EQ(main->rewardLabel->text, "");
  EXPECT_EQ(DrawnLines(), 0);
  EXPECT_EQ(CellsWithBackground("cells/normal_bg").size(), 9u);
  EXPECT_EQ(Played().back(), "rouletteClip");
  EXPECT_TRUE(SpinControlsUsable());
  EXPECT_EQ(Coins(), 992);
  RunFor(2.0);
  EXPECT_EQ(SpinCount(), 1);  // auto spin is off: nothing follows
}

// The match count, not the score, opens the choice. A score of 0 therefore still needs HOLD to
// close the panel, and the label reads "0" here where a spin without a match leaves it empty.
TEST_F(SlotMachineTest, MatchThatWinsNothingStillClosesTheChoiceOnHold) {
  GameProperty::Instance()->SetVipCoupon(3, false);
  machine->gameType = GAME_TYPE::VIP;
  SpinTo({3, 3, 3, 0, 1, 2, 1, 2, 0});  // the top row on symbol 3 pays nothing in the VIP table

  EXPECT_EQ(machine->matchCount, 1);
  EXPECT_EQ(machine->score, 0);
  EXPECT_EQ(main->rewardLabel->text, "0");
  ASSERT_TRUE(Shown(machine->bettingPanel));

  scene.bettingPanel->Find("HoldButton")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(Shown(machine->bettingPanel));  // at once: a label at 0 has nothing to count
  EXPECT_EQ(main->rewardLabel->text, "");
  EXPECT_EQ(Coins(), 1000);
  EXPECT_TRUE(SpinControlsUsable());
}

// The whole win is credited on the first press, 992 + 208 = 1200, while the label is still
// counting. The second press comes one frame later, inside that count, and must add neither coins
// nor another event.
TEST_F(SlotMachineTest, HoldPressedTwiceCreditsTheWinOnce) {
  SpinTo({0, 0, 0, 0, 0, 0, 0, 0, 0});
  engine::Button* hold = scene.bettingPanel->Find("HoldButton")->GetComponent<engine::Button>();
  hold->Click();
  Step();
  hold->Click();
  EXPECT_EQ(Coins(), 992 + 208);
  RunFor(1.0);
  EXPECT_EQ(Coins(), 992 + 208);
  EXPECT_EQ(main->coinLabel->text, "1200");
  EXPECT_EQ(CountEvent("GAME_hold_main"), 1);
  EXPECT_FALSE(Shown(machine->bettingPanel));
  EXPECT_TRUE(Shown(machine->spinPanel));
  EXPECT_TRUE(SpinControlsUsable());
}

TEST_F(SlotMachineTest, RaceOpensTheRacePanelUnlessTheWinIsHeld) {
  SpinTo({1, 1, 1, 0, 2, 3, 2, 3, 0});
  machine->HoldButtonAction();
  // Pressed with no time passed since HOLD: the win is already taken, so the race must not open
  // with it as well.
  machine->RaceButtonAction();
  EXPECT_FALSE(main->racePanel->gameObject().activeSelf());
  EXPECT_EQ(CountEvent("GAME_race_start"), 0);
  RunFor(1.0);

  SpinTo({1, 1, 1, 0, 2, 3, 2, 3, 0});
  scene.bettingPanel->Find("RaceButton")->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(main->racePanel->gameObject().activeSelf());
  EXPECT_FALSE(Shown(main->bottomBetPanel));
  EXPECT_TRUE(Shown(machine->spinPanel));  // the normal mode's spin controls
  // One row of symbol 1 pays 1 bet, so the race starts with a score of 8 at the default bet.
  EXPECT_EQ(main->racePanel->Score(), 8);
  EXPECT_EQ(CountEvent("GAME_race_start"), 1);
}

// The doubled bet must fit both limits, and equality is enough: a bet of 8 needs 16 coins, so 15
// refuses and 16 allows. In the last case 2 * 2^30 = 2^31 is one above INT_MAX; wrapped to a
// negative number it would pass both comparisons.
TEST_F(SlotMachineTest, BetDoublesOnlyWithinTheMaximumAndTheWallet) {
  const struct {
    int bestScore;  // -1: none read yet (maximum bet 250)
    int bet;
    int coins;
    bool next;
  } cases[] = {
      {-1, 8, 15, false},
      {-1, 8, 16, true},
      {-1, 64, 127, false},
      {-1, 64, 128, true},
      {-1, 128, 100000, false},            // 256 is above the maximum bet
      {1024, 128, 256, true},              // a best score of 1024 allows 256
      {INT_MAX, 1 << 30, INT_MAX, false},  // the doubled bet must not wrap to a negative number
  };
  GameProperty* property = GameProperty::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bet) + " with " + std::to_string(c.coins));
    // The best score is static and raises the maximum bet, so every case sets it anew instead of
    // inheriting the previous one.
    VantrelBackEnd::bestScore = c.bestScore;
    property->SetBetting(c.bet);
    property->SetCoin(c.coins, false);
    EXPECT_EQ(machine->bNextBetting(), c.next);
  }
}

}  // namespace
