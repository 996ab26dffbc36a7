// The showcase's spins from the spin button: a tap, a hold into auto spin, the three fixed
// combinations in turn, the level bar, and the auto loop waiting for the displays.

#include <set>
#include <string>
#include <vector>

#include "showcase_scene.h"
#include "slot/ShowcaseDisplay.h"

namespace {

// Every spin has ended and its display (if any) has closed itself by then.
constexpr double kSpinAndDisplay = 3.25 + 2.1;

TEST_F(ShowcaseTest, ATapSpinsExactlyOnceAndASecondTapDuringItDoesNothing) {
  Tap();
  EXPECT_TRUE(game->_spinning);
  EXPECT_EQ(ReelsAnimator().currentState(), "Start");
  EXPECT_EQ(ReelsAnimator().lastTrigger(), "reels_start");

  RunFor(1.0);
  Tap();
  EXPECT_FALSE(spin->_autoSpin);
  EXPECT_EQ(Text("SpinText"), "SPIN");

  RunFor(SpinSeconds() - 1.0 - 2 * kFrame);
  EXPECT_TRUE(game->_spinning);  // still in its last step
  RunFor(3 * kFrame);
  EXPECT_FALSE(game->_spinning);
  EXPECT_EQ(game->_currentWinningCombination, 1);

  RunFor(10.0);
  EXPECT_FLOAT_EQ(game->_currentLevelPercentage, 0.25f);  // one spin's worth, no more
  EXPECT_EQ(game->_currentWinningCombination, 1);
}

TEST_F(ShowcaseTest, HoldingTwoSecondsSwitchesAutoSpinOnAndATapSwitchesItOff) {
  Press();
  RunFor(2.0 - kFrame);
  EXPECT_FALSE(spin->_autoSpin);
  EXPECT_EQ(ReelsAnimator().lastTrigger(), "");  // nothing spins while the button is held
  RunFor(kFrame);
  EXPECT_TRUE(spin->_autoSpin);
  EXPECT_TRUE(game->_autoSpin);
  EXPECT_EQ(Text("SpinText"), "AUTOSPIN");
  EXPECT_EQ(Text("TipText"), "click to stop");
  Release();  // letting go after the hold changes nothing
  EXPECT_TRUE(game->_autoSpin);

  RunFor(2 * SpinSeconds() + kFrame);
  EXPECT_EQ(game->_currentWinningCombination, 2);  // two spins back to back

  Tap();
  EXPECT_FALSE(game->_autoSpin);
  EXPECT_EQ(Text("SpinText"), "SPIN");
  EXPECT_EQ(Text("TipText"), "hold for auto");
  RunFor(SpinSeconds() + kFrame);  // the running spin ends, and no other follows
  const int shown = game->_currentWinningCombination;
  RunFor(10.0);
  EXPECT_EQ(game->_currentWinningCombination, shown);
  EXPECT_FALSE(game->_spinning);
}

// The cells that hold an icon, by cell index = reel * 3 + row.
std::set<int> CellsWithIcons(const GameController& game) {
  std::set<int> cells;
  for (int i = 0; i < GameController::kCells; ++i)
    if (game._winningSlots[i]->childCount() > 0) cells.insert(i);
  return cells;
}

TEST_F(ShowcaseTest, SpinsShowCombinationsOneTwoZeroWithTheirCellsAndPayLines) {
  const struct {
    int combination;
    int line;
    std::string icon;
    std::set<int> cells;
  } expected[] = {
      {1, 4, "Icon2", {0, 4, 8, 10, 12}},   // a V over the three rows
      {2, 14, "Icon5", {1, 4, 6, 10, 13}},  // the middle row broken by the top of reel 2
      {0, 1, "Icon1", {1, 4, 7, 10, 13}},   // the middle row
      {1, 4, "Icon2", {0, 4, 8, 10, 12}},
  };
  int previousLine = 0;
  for (const auto& e : expected) {
    SCOPED_TRACE("combination " + std::to_string(e.combination));
    Tap();
    if (previousLine) {
      EXPECT_EQ(PayLine(previousLine).currentState(), "Normal");
    }
    RunFor(SpinSeconds() + kFrame);
    engine.Step();  // the last spin's icons are gone at the end of a frame
    EXPECT_EQ(game->_currentWinningCombination, e.combination);
    EXPECT_EQ(CellsWithIcons(*game), e.cells);
    for (int cell = 0; cell < GameController::kCells; ++cell) {
      const bool lit = e.cells.contains(cell);
      engine::GameObject& slot = game->_winningSlots[cell]->gameObject();
      EXPECT_EQ(game->_winningFrames[cell]->activeSelf(), lit) << "cell " << cell;
      EXPECT_EQ(slot.GetComponent<engine::Image>()->enabled(), !lit) << "cell " << cell;
      if (!lit) continue;
      EXPECT_EQ(slot.child(0)->name(), e.icon);
      EXPECT_EQ(slot.child(0)->transform().localPosition(), engine::Vec3{});
      EXPECT_TRUE(slot.child(0)->GetComponent<engine::Animator>()->playing());  // lit, it beats
    }
    EXPECT_EQ(PayLine(e.line).currentState(), "Highlighted");
    previousLine = e.line;
    RunFor(2.1);  // let a big win close itself
  }
}

TEST_F(ShowcaseTest, NewIconsKeepStillUntilTheirCellsLight) {
  Tap();
  RunFor(SpinSeconds() - 0.5 - 0.5 + kFrame);  // just after the icons were placed
  engine::GameObject& slot = game->_winningSlots[0]->gameObject();
  ASSERT_EQ(slot.childCount(), 1);
  for (auto* animator : slot.GetComponentsInChildren<engine::Animator>(true)) EXPECT_FALSE(animator->playing());
  EXPECT_FALSE(game->_winningFrames[0]->activeSelf());
}

TEST_F(ShowcaseTest, LevelBarFillsByAQuarterAndWrapsWithLevelUpEveryFourthSpin) {
  const float levels[] = {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f};
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE("spin " + std::to_string(n));
    Tap();
    RunFor(SpinSeconds() + kFrame);
    EXPECT_FLOAT_EQ(game->_currentLevelPercentage, levels[n - 1]);
    const bool fourth = n % 4 == 0;
    EXPECT_FLOAT_EQ(game->_levelSlider->fillAmount, fourth ? 1.0f : levels[n - 1]);
    EXPECT_EQ(Showing("LevelUp"), fourth);
    EXPECT_EQ(Showing("BigWin"), n % 3 == 0);
    RunFor(2.1);
  }
}

TEST_F(ShowcaseTest, DisplaysCloseThemselvesOrOnATap) {
  engine::GameObject* bigWin = Find("BigWin");
  bigWin->SetActive(true);
  EXPECT_TRUE(game->_guiActived());
  RunFor(2.0 - kFrame);
  EXPECT_TRUE(bigWin->activeSelf());
  RunFor(2 * kFrame);
  EXPECT_FALSE(bigWin->activeSelf());
  EXPECT_FALSE(game->_guiActived());

  engine::GameObject* levelUp = Find("LevelUp");
  levelUp->SetActive(true);
  RunFor(0.5);
  router.Click(levelUp);
  EXPECT_FALSE(levelUp->activeSelf());
  // Shown again, it waits its full time afresh.
  levelUp->SetActive(true);
  RunFor(1.9);
  EXPECT_TRUE(levelUp->activeSelf());
}

TEST_F(ShowcaseTest, AutoLoopWaitsWhileADisplayShowsThenGoesOn) {
  game->StartSpin(true);
  RunFor(3 * SpinSeconds() + kFrame);
  ASSERT_EQ(game->_currentWinningCombination, 0);
  ASSERT_TRUE(Showing("BigWin"));
  const int started = ReelsAnimator().playCount();
  RunFor(1.8);
  EXPECT_EQ(ReelsAnimator().playCount(), started);  // no spin while the big win shows
  EXPECT_NE(ReelsAnimator().currentState(), "Start");

  RunFor(0.3);  // it closed itself after 2 seconds, and the loop spun on
  EXPECT_FALSE(Showing("BigWin"));
  EXPECT_EQ(ReelsAnimator().lastTrigger(), "reels_start");
  RunFor(SpinSeconds());
  EXPECT_EQ(game->_currentWinningCombination, 1);
  EXPECT_TRUE(Showing("LevelUp"));  // the fourth spin
}

// Auto spin switched on while a single spin runs waits for it, so two spins never overlap.
TEST_F(ShowcaseTest, AutoSpinStartedDuringASingleSpinWaitsForIt) {
  Tap();
  RunFor(0.2);
  Press();
  RunFor(2.0);
  ASSERT_TRUE(game->_autoSpin);
  RunFor(SpinSeconds() - 2.2 + kFrame);
  EXPECT_FLOAT_EQ(game->_currentLevelPercentage, 0.25f);  // the single spin ended
  RunFor(SpinSeconds() - 2 * kFrame);
  EXPECT_FLOAT_EQ(game->_currentLevelPercentage, 0.25f);  // the loop's first spin is still running
  EXPECT_EQ(game->_currentWinningCombination, 2);
  RunFor(2 * kFrame);
  EXPECT_FLOAT_EQ(game->_currentLevelPercentage, 0.5f);
}

TEST_F(ShowcaseTest, TapStoppingAutoWhileTheLoopWaitsForADisplayLeavesTapsWorking) {
  game->StartSpin(true);
  spin->_autoSpin = true;  // as if held: a press now switches it off
  RunFor(3 * SpinSeconds() + kFrame);
  ASSERT_TRUE(Showing("BigWin"));  // the loop waits, no spin runs

  Press();
  Release();
  EXPECT_FALSE(game->_autoSpin);
  EXPECT_FALSE(game->_spinning);

  Tap();  // with the big win still showing
  EXPECT_TRUE(game->_spinning);
  RunFor(SpinSeconds() + kFrame);
  EXPECT_EQ(game->_currentWinningCombination, 1);
  EXPECT_FALSE(game->_spinning);
  RunFor(SpinSeconds());
  EXPECT_EQ(game->_currentWinningCombination, 1);  // the loop ended with auto spin
}

TEST_F(ShowcaseTest, TapStoppingAutoDuringASpinLocksTapsUntilThatSpinEnds) {
  game->StartSpin(true);
  spin->_autoSpin = true;
  RunFor(1.0);
  Press();
  Release();
  EXPECT_FALSE(game->_autoSpin);
  EXPECT_TRUE(game->_spinning);
  Tap();  // ignored: the loop's spin is still running
  RunFor(SpinSeconds() - 1.0 + kFrame);
  EXPECT_FALSE(game->_spinning);
  EXPECT_EQ(game->_currentWinningCombination, 1);
  Tap();
  RunFor(SpinSeconds() + kFrame);
  EXPECT_EQ(game->_currentWinningCombination, 2);
}

}  // namespace
