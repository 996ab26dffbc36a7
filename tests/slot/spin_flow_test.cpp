// Whole spins with the main panel: auto spin's three paths, and a long seeded run whose wallet
// must add up.

#include <gtest/gtest.h>

#include "slot_scene.h"

namespace {

using GAME_TYPE = SlotMachine::GAME_TYPE;

constexpr std::array<int, 9> kAllZero{0, 0, 0, 0, 0, 0, 0, 0, 0};  // 208 at a bet of 8

class SpinFlowTest : public SlotSceneTest {
 protected:
  // Runs until the next spin has started, then fixes its results (at most `seconds`).
  bool AwaitSpin(int spinsBefore, double seconds, const Cells& results) {
    for (double t = 0; t < seconds; t += kFrame) {
      Step();
      if (SpinCount() > spinsBefore) {
        SetResults(results);
        return true;
      }
    }
    return false;
  }
};

TEST_F(SpinFlowTest, AutoSpinWithoutAWinSpinsAgainHalfASecondLater) {
  SlotMachine::bAuto = true;
  SpinTo(kNoMatch);
  EXPECT_EQ(SpinCount(), 1);
  EXPECT_FALSE(SpinControlsUsable());  // they stay off between automatic spins
  EXPECT_FALSE(machine->bettingPanel->activeSelf());

  // Switched off during the wait, the scheduled spin still runs...
  SlotMachine::bAuto = false;
  RunFor(0.5 - 3 * kFrame);
  EXPECT_EQ(SpinCount(), 1);
  ASSERT_TRUE(AwaitSpin(1, 3 * kFrame, kNoMatch));
  EXPECT_EQ(Coins(), 1000 - 16);

  // ...and its evaluation, finding auto off, hands the controls back.
  RunFor(SlotMachine::MaxRouletteTime);
  EXPECT_TRUE(SpinControlsUsable());
  RunFor(2.0);
  EXPECT_EQ(SpinCount(), 2);
}

TEST_F(SpinFlowTest, AutoSpinWithTheRaceSkippedHoldsTheWinAndSpinsOn) {
  SlotMachine::bAuto = true;
  GameProperty::Instance()->SetIgnoreRace(true);
  SpinTo(kAllZero);
  EXPECT_EQ(machine->score, 208);
  EXPECT_FALSE(machine->bettingPanel->activeSelf());  // no choice offered
  EXPECT_FALSE(SpinControlsUsable());
  EXPECT_EQ(Coins(), 992);

  RunFor(0.3 - 3 * kFrame);
  EXPECT_EQ(Coins(), 992);
  RunFor(3 * kFrame);
  EXPECT_EQ(Coins(), 1200);  // HOLD ran by itself
  EXPECT_EQ(CountEvent("GAME_hold_main"), 1);

  // When the win label has counted down, the next spin starts.
  ASSERT_TRUE(AwaitSpin(1, 0.6, kNoMatch));
  EXPECT_EQ(main->rewardLabel->text, "");
  EXPECT_EQ(Coins(), 1192);
}

TEST_F(SpinFlowTest, AutoSwitchedOffDuringTheAutomaticHoldGivesTheControlsBack) {
  SlotMachine::bAuto = true;
  GameProperty::Instance()->SetIgnoreRace(true);
  SpinTo(kAllZero);
  RunFor(0.1);
  main->AutoButtonAction();  // off
  ASSERT_FALSE(SlotMachine::bAuto);
  RunFor(1.0);
  EXPECT_EQ(Coins(), 1200);
  EXPECT_EQ(SpinCount(), 1);
  EXPECT_TRUE(SpinControlsUsable());
  EXPECT_TRUE(machine->spinPanel->activeSelf());
  EXPECT_EQ(main->rewardLabel->text, "");
}

TEST_F(SpinFlowTest, AutoSpinWithTheRaceOfferedWaitsForThePlayersChoice) {
  SlotMachine::bAuto = true;
  SpinTo(kAllZero);
  ASSERT_TRUE(machine->bettingPanel->activeSelf());
  RunFor(5.0);
  EXPECT_EQ(SpinCount(), 1);
  EXPECT_EQ(Coins(), 992);

  machine->HoldButtonAction();
  ASSERT_TRUE(AwaitSpin(1, 0.7, kNoMatch));
  EXPECT_EQ(Coins(), 1192);
}

// A seeded run of a few hundred spins in both coin and coupon modes, every win held: the wallet
// is always its start less the stakes plus the wins, never negative, and the labels agree.
TEST_F(SpinFlowTest, LongRunKeepsTheWalletEqualToStakesAndWins) {
  engine.random().Seed(20240611);
  GameProperty* property = GameProperty::Instance();
  property->SetCoin(20000, false);
  property->SetVipCoupon(200, false);
  Step();
  long long coins = 20000, coupons = 200, wins = 0;
  int spins = 0, matched = 0;

  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    // The player plays the ladder now and then, and a VIP spin one round in five.
    const int choice = engine.random().Range(0, 10);
    if (choice == 0) main->BetPlusAction();
    if (choice == 1) main->BetMinusAction();
    machine->gameType = (choice == 2 || choice == 3) && coupons > 0 ? GAME_TYPE::VIP : GAME_TYPE::NORMAL;
    VipMainPanel::vipBetting = 1 + engine.random().Range(0, 2);

    const bool vip = machine->gameType == GAME_TYPE::VIP;
    const int stake = vip ? VipMainPanel::vipBetting : property->GetBetting();
    const bool covered = vip ? coupons >= stake : coins >= stake;
    machine->DoRoulette();
    if (!covered) {
      EXPECT_EQ(property->GetCoin(), coins);
      EXPECT_EQ(property->GetVipCoupon(), coupons);
      continue;
    }
    ++spins;
    (vip ? coupons : coins) -= stake;
    RunFor(SlotMachine::MaxRouletteTime + kFrame);
    if (machine->matchCount > 0) {
      ++matched;
      wins += machine->score;
      coins += machine->score;
      machine->HoldButtonAction();
      RunFor(0.6);
    }
    ASSERT_EQ(property->GetCoin(), coins);
    ASSERT_EQ(property->GetVipCoupon(), coupons);
    ASSERT_GE(property->GetCoin(), 0);
    ASSERT_GE(property->GetVipCoupon(), 0);
    EXPECT_EQ(main->coinLabel->text, std::to_string(coins));
    ASSERT_TRUE(SpinControlsUsable());
  }
  EXPECT_EQ(SpinCount(), spins);
  EXPECT_GT(spins, 250);
  EXPECT_GT(matched, 0);
  EXPECT_GT(wins, 0);
}

}  // namespace
