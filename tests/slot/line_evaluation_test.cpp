// The pay lines, the line pays and the group bonuses on whole boards.
#include <gtest/gtest.h>

#include <climits>

#include "slot/LineEvaluation.h"

namespace {

using Board = std::array<int, 9>;

// Scores come out as bet times the bets won, line pays plus group bonuses. On the centre cross,
// two lines at one bet each and a bonus of two make 4 bets, so 64 at bet 16.
TEST(LineEvaluation, WorkedExamples) {
  const struct {
    const char* what;
    Board cells;
    SlotGameType mode;
    int bet;
    // Counts matched lines even when they pay nothing, as the VIP row of symbol 3 shows.
    int matches;
    int score;
  } cases[] = {
      {"all nine on symbol 0", {0, 0, 0, 0, 0, 0, 0, 0, 0}, SlotGameType::NORMAL, 8, 8, 208},
      {"centre cross on symbol 1", {2, 1, 3, 1, 1, 1, 4, 1, 2}, SlotGameType::NORMAL, 16, 2, 64},
      {"VIP top row on symbol 0", {0, 0, 0, 1, 2, 3, 2, 3, 1}, SlotGameType::VIP, 8, 1, 48},
      {"VIP both diagonals on symbol 2", {2, 0, 2, 1, 2, 3, 2, 3, 2}, SlotGameType::VIP, 8, 2, 48},
      {"VIP line on symbol 3 pays nothing", {3, 3, 3, 1, 2, 0, 2, 0, 1}, SlotGameType::VIP, 8, 1, 0},
      {"VVIP two rows on symbol 3 pay only the bonus", {3, 3, 3, 1, 2, 0, 3, 3, 3}, SlotGameType::VVIP, 8, 2, 16},
      {"no match", {0, 1, 2, 2, 0, 1, 0, 1, 2}, SlotGameType::NORMAL, 8, 0, 0},
      {"normal symbol 4 pays one bet", {4, 4, 4, 1, 2, 0, 2, 0, 1}, SlotGameType::NORMAL, 32, 1, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = LineEvaluation::Evaluate(c.cells, c.mode, c.bet);
    EXPECT_EQ(r.matchCount, c.matches);
    EXPECT_EQ(r.score, c.score);
  }
}

TEST(LineEvaluation, GroupCountsOnAFullBoard) {
  const auto r = LineEvaluation::Evaluate({1, 1, 1, 1, 1, 1, 1, 1, 1}, SlotGameType::NORMAL, 8);
  EXPECT_EQ(r.horizontalCount, 3);
  EXPECT_EQ(r.verticalCount, 3);
  EXPECT_EQ(r.crossCount, 2);
  EXPECT_EQ(r.centerCrossCount, 2);
  // Eight lines at one bet each plus 10 bets of bonuses make 18. Symbol 0 pays two a line, hence
  // 26 bets, or 208 at bet 8, in the table above.
  EXPECT_EQ(r.winInBets, 8 + 2 + 3 + 3 + 2);
  for (bool m : r.matched) EXPECT_TRUE(m);
}

TEST(LineEvaluation, EachLineSeesItsOwnCells) {
  for (int line = 0; line < LineEvaluation::kLineCount; ++line) {
    SCOPED_TRACE(LineEvaluation::LineTypeName(static_cast<SlotLineType>(line)));
    Board cells{10, 11, 12, 13, 14, 15, 16, 17, 18};  // all different
    // Two lines share at most one cell, so every other line keeps at least two differing values
    // and cannot match.
    for (int cell : LineEvaluation::kLineCells[static_cast<std::size_t>(line)])
      cells[static_cast<std::size_t>(cell)] = 0;
    const auto r = LineEvaluation::Evaluate(cells, SlotGameType::NORMAL, 8);
    EXPECT_EQ(r.matchCount, 1);
    // Ties the order of kLineCells to that of the matched flags.
    EXPECT_TRUE(r.matched[static_cast<std::size_t>(line)]);
    EXPECT_EQ(r.score, 16);
  }
}

TEST(LineEvaluation, HugeBetHoldsAtTheLimit) {
  // The full board wins 26 bets, far beyond int at this stake, so the score must saturate instead
  // of wrapping.
  const auto r = LineEvaluation::Evaluate({0, 0, 0, 0, 0, 0, 0, 0, 0}, SlotGameType::NORMAL, INT_MAX / 4);
  EXPECT_EQ(r.score, INT_MAX);
}

}  // namespace
