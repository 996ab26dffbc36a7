// The reel cells: what a refill draws, how a strip climbs into place, and what the window shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/ui/sprite_renderer.h"
#include "slot/SlotRoulette.h"
#include "slot_scene.h"

namespace {

using GAME_TYPE = SlotMachine::GAME_TYPE;

class SlotRouletteTest : public SlotSceneTest {
 protected:
  // Height of the cell's strip relative to its parent. The tests compare it with the value read
  // before a spin instead of assuming where home is.
  float StripY(int cell) const { return machine->slotRoulettes[cell]->contentView->transform().localPosition().y; }
};

// Position 13 is the one in the window when the strip is at rest, so goalIndex and the picture
// there must agree, or the player would be paid for a symbol not shown.
TEST_F(SlotRouletteTest, GoalIndexIsTheSymbolShownAtPositionThirteen) {
  const struct {
    GAME_TYPE mode;
    int setSize;
  } cases[] = {{GAME_TYPE::NORMAL, 5}, {GAME_TYPE::VIP, 4}, {GAME_TYPE::VVIP, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    machine->gameType = c.mode;
    ASSERT_EQ(static_cast<int>(machine->GetSpriteArray().size()), c.setSize);
    std::set<int> seen;
    // 40 refills of nine cells make 360 draws. With five equally likely symbols, the chance of one
    // never coming up is about 0.8^360, far too small to fail the check on seen.
    for (int refill = 0; refill < 40; ++refill) {
      for (SlotRoulette* cell : machine->slotRoulettes) {
        cell->ChangeRandomSprite();
        ASSERT_GE(cell->goalIndex, 0);
        ASSERT_LT(cell->goalIndex, c.setSize);
        // An ASSERT, since the next line indexes position 13 and would read past the end of a
        // shorter strip.
        ASSERT_GE(cell->srArray.size(), 14u);
        EXPECT_EQ(cell->srArray[13]->sprite, machine->GetSpriteByIndex(cell->goalIndex));
        // Not only the goal but every picture that passes by during the climb must belong to the
        // set of the current mode.
        for (const engine::SpriteRenderer* renderer : cell->srArray) {
          const auto& set = machine->GetSpriteArray();
          EXPECT_NE(std::find(set.begin(), set.end(), renderer->sprite), set.end()) << renderer->sprite;
        }
        seen.insert(cell->goalIndex);
      }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.setSize);  // every symbol comes up
  }
}

// The cells fill themselves at Start, which the fixture's first Step runs. Position 13 is the last
// of the 14 renderers.
TEST_F(SlotRouletteTest, EveryCellHasAResultBeforeTheFirstSpin) {
  for (const SlotRoulette* cell : machine->slotRoulettes) {
    ASSERT_EQ(cell->srArray.size(), 14u);
    EXPECT_EQ(cell->srArray[13]->sprite, machine->GetSpriteByIndex(cell->goalIndex));
    EXPECT_EQ(cell->bgSpriteRenderer, cell->GetComponent<engine::SpriteRenderer>());
  }
}

TEST_F(SlotRouletteTest, StripsClimbIntoPlaceEachOverItsOwnTimeOfTwoToThreeAndAHalfSeconds) {
  std::array<float, 9> home{};
  for (int cell = 0; cell < 9; ++cell) home[cell] = StripY(cell);
  machine->DoRoulette();
  // Read before any frame has run: the drop of 10.24 happens inside DoRoulette, and the frames
  // after it only climb.
  for (int cell = 0; cell < 9; ++cell) EXPECT_NEAR(StripY(cell), home[cell] - 10.24f, 1e-4f);

  // Each strip has climbed part of the way after a second, by its own duration.
  RunFor(1.0);
  // A set keeps equal heights once, so nine entries mean that no two strips move in step.
  std::set<float> partWay;
  for (int cell = 0; cell < 9; ++cell) {
    EXPECT_GT(StripY(cell), home[cell] - 10.24f);
    EXPECT_LT(StripY(cell), home[cell]);
    partWay.insert(StripY(cell));
  }
  EXPECT_EQ(partWay.size(), 9u);

  // None is home before 2 s; all are exactly home by 3.5 s.
  std::array<double, 9> arrival{};
  // -1 marks a strip that has not arrived. One that never does keeps it and fails the lower bound
  // below.
  arrival.fill(-1);
  // Starts at 1.0 because that second has already been run. t is the time before the step, hence t
  // + kFrame for an arrival seen after it. The comparison with home is exact, so a strip that
  // stops slightly off never counts as arrived.
  for (double t = 1.0; t < 3.6; t += kFrame) {
    Step();
    for (int cell = 0; cell < 9; ++cell)
      if (arrival[cell] < 0 && StripY(cell) == home[cell]) arrival[cell] = t + kFrame;
  }
  for (int cell = 0; cell < 9; ++cell) {
    SCOPED_TRACE(cell);
    EXPECT_GE(arrival[cell], 2.0 - 1e-6);
    EXPECT_LE(arrival[cell], 3.5 + kFrame + 1e-6);
  }
}

// The mode changes after 3 s and the run goes on to 4 s, past the end of the longest climb. VVIP
// has only three symbols against five in the normal set, so a redraw on the way would show as
// another index or sprite.
TEST_F(SlotRouletteTest, ResultIsFixedAtTheRefillAndAModeChangeDoesNotRedraw) {
  machine->DoRoulette();
  std::array<int, 9> drawn{};
  std::array<std::string, 9> shown{};
  for (int cell = 0; cell < 9; ++cell) {
    drawn[cell] = machine->slotRoulettes[cell]->goalIndex;
    shown[cell] = machine->slotRoulettes[cell]->srArray[13]->sprite;
  }
  RunFor(3.0);
  machine->gameType = GAME_TYPE::VVIP;
  RunFor(1.0);
  for (int cell = 0; cell < 9; ++cell) {
    EXPECT_EQ(machine->slotRoulettes[cell]->goalIndex, drawn[cell]);
    EXPECT_EQ(machine->slotRoulettes[cell]->srArray[13]->sprite, shown[cell]);
  }
}

TEST_F(SlotRouletteTest, WindowShowsOnlyTheRendererInIt) {
  // Lists the positions whose renderer is enabled; the expected single entry also proves that the
  // other 13 are off.
  auto shownPositions = [](const SlotRoulette& cell) {
    std::vector<int> shown;
    for (int i = 0; i < static_cast<int>(cell.srArray.size()); ++i)
      if (cell.srArray[i]->enabled()) shown.push_back(i);
    return shown;
  };
  for (const SlotRoulette* cell : machine->slotRoulettes) EXPECT_EQ(shownPositions(*cell), std::vector<int>{13});

  machine->DoRoulette();
  Step();  // the first frame of the climb: the strip's top is in the window
  for (const SlotRoulette* cell : machine->slotRoulettes) EXPECT_EQ(shownPositions(*cell), std::vector<int>{0});
  RunFor(3.5);
  for (const SlotRoulette* cell : machine->slotRoulettes) EXPECT_EQ(shownPositions(*cell), std::vector<int>{13});
}

}  // namespace
