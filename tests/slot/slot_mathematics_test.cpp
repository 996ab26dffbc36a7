// The exact count of a mode's spins: against visiting every board, against closed forms at
// set sizes too large to visit, and the figures read off it.
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>

#include "slot/SlotMathematics.h"
#include "slot/SpinEnumeration.h"

namespace {

using SlotMathematics::SpinCounts;

constexpr SlotGameType kModes[] = {SlotGameType::NORMAL, SlotGameType::VIP, SlotGameType::VVIP};

std::string Name(SlotGameType mode, int symbols) {
  return std::to_string(static_cast<int>(mode)) + " mode, " + std::to_string(symbols) + " symbols";
}

std::uint64_t Power(std::uint64_t base, int exponent) {
  std::uint64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

// Field by field, so that a difference shows which tally it is in.
void ExpectSameCounts(const SpinCounts& fast, const SpinCounts& slow) {
  EXPECT_EQ(fast.boards, slow.boards);
  EXPECT_EQ(fast.boardsByMatchCount, slow.boardsByMatchCount);
  EXPECT_EQ(fast.linePaySum, slow.linePaySum);
  EXPECT_EQ(fast.bonusSum, slow.bonusSum);
  EXPECT_EQ(fast.boardsByWin, slow.boardsByWin);
  EXPECT_TRUE(fast == slow);
}

TEST(SlotMathematics, CountAgreesExactlyWithVisitingEveryBoard) {
  // Up to 5 symbols: 1,953,125 boards, each through the game's evaluation. Sizes 1 and 2 leave
  // no interchangeable symbols in the coupon modes; 4 and 5 give them a line that pays nothing.
  for (SlotGameType mode : kModes) {
    for (int symbols = 1; symbols <= 5; ++symbols) {
      SCOPED_TRACE(Name(mode, symbols));
      ExpectSameCounts(SlotMathematics::CountSpins(mode, symbols), SlotMathematics::CountSpinsOneByOne(mode, symbols));
    }
  }
}

TEST(SlotMathematics, CountMatchesClosedFormsOnLargeSets) {
  // Every figure here has a short proof: a line matches on symbol s in n^6 boards; both
  // diagonals (five cells alike) in n^5; the centre cross, five other cells alike, also in n^5;
  // three rows in n^3; exactly two rows in 3 n^2 (n^3 - n).
  for (SlotGameType mode : kModes) {
    for (int symbols : {6, 8, 13, SlotMathematics::kMaxSymbols}) {
      SCOPED_TRACE(Name(mode, symbols));
      const auto n = static_cast<std::uint64_t>(symbols);
      const SpinCounts c = SlotMathematics::CountSpins(mode, symbols);
      std::uint64_t paySum = 0;
      for (int s = 0; s < symbols; ++s) paySum += static_cast<std::uint64_t>(LineEvaluation::LinePayInBets(mode, s));

      EXPECT_EQ(c.boards, Power(n, 9));
      EXPECT_EQ(std::accumulate(c.boardsByWin.begin(), c.boardsByWin.end(), std::uint64_t{0}), c.boards);
      EXPECT_EQ(c.boardsByMatchCount[8], n);   // all nine alike
      EXPECT_EQ(c.boardsByMatchCount[7], 0u);  // seven lines force the eighth
      for (std::uint64_t linePay : c.linePaySum) EXPECT_EQ(linePay, Power(n, 6) * paySum);
      using B = LineEvaluation::Bonus;
      EXPECT_EQ(c.bonusSum[static_cast<int>(B::BOTH_CROSSES)], 2 * Power(n, 5));
      EXPECT_EQ(c.bonusSum[static_cast<int>(B::CENTER_CROSS)], 2 * Power(n, 5));
      EXPECT_EQ(c.bonusSum[static_cast<int>(B::THREE_ROWS)], 3 * Power(n, 3));
      EXPECT_EQ(c.bonusSum[static_cast<int>(B::TWO_ROWS)], 2 * 3 * n * n * (n * n * n - n));
      EXPECT_EQ(c.bonusSum[static_cast<int>(B::TWO_COLUMNS)], c.bonusSum[static_cast<int>(B::TWO_ROWS)]);
    }
  }
}

TEST(SlotMathematics, OneSymbolWinsEverythingEverySpin) {
  const struct {
    SlotGameType mode;
    int win;  // eight lines on symbol 0, both diagonals 2, three rows 3, three columns 3, centre cross 2
    double coins;
  } cases[] = {{SlotGameType::NORMAL, 8 * 2 + 10, 26}, {SlotGameType::VIP, 8 * 6 + 10, 8 * 58}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Name(c.mode, 1));
    const auto f = SlotMathematics::ComputeFigures(c.mode, 1);
    EXPECT_EQ(f.expectedWinInBets, c.win);
    EXPECT_EQ(f.coinsPerStakeUnit, c.coins);
    EXPECT_EQ(f.hitFrequency, 1);
    EXPECT_EQ(f.matchCountProbability[8], 1);
    EXPECT_EQ(f.variance, 0);
    EXPECT_EQ(f.largestWinInBets, c.win);
    EXPECT_EQ(f.largestWinProbability, 1);
  }
}

TEST(SlotMathematics, FiguresOfTheShippedSets) {
  for (const auto& [mode, symbols] :
       {std::pair{SlotGameType::NORMAL, 5}, std::pair{SlotGameType::VIP, 4}, std::pair{SlotGameType::VVIP, 3}}) {
    SCOPED_TRACE(Name(mode, symbols));
    const auto f = SlotMathematics::ComputeFigures(mode, symbols);
    double shares = 0;
    for (double s : f.lineShare) shares += s;
    for (double s : f.bonusShare) shares += s;
    EXPECT_NEAR(shares, 1, 1e-12);
    double probability = 0;
    for (double p : f.matchCountProbability) probability += p;
    EXPECT_NEAR(probability, 1, 1e-12);
    EXPECT_NEAR(f.hitFrequency, 1 - f.matchCountProbability[0], 1e-15);
    EXPECT_EQ(f.coinsPerStakeUnit, f.expectedWinInBets * SlotMathematics::StakeUnitInCoins(mode));
    EXPECT_NEAR(f.standardDeviation * f.standardDeviation, f.variance, 1e-12);
    // The largest win is all nine cells on symbol 0: one board in n^9.
    EXPECT_EQ(f.largestWinProbability, 1.0 / static_cast<double>(SlotMathematics::BoardCount(symbols)));
  }
  // The normal set: each line pays (2 + 1 + 1 + 1 + 1) / 125 bets a spin; 3 rows, 3 columns.
  const auto normal = SlotMathematics::ComputeFigures(SlotGameType::NORMAL, 5);
  EXPECT_NEAR(normal.lineShare[0] * normal.expectedWinInBets, 6.0 / 125, 1e-15);
  EXPECT_EQ(normal.winFrequency, normal.hitFrequency);
  // A VIP line on symbol 3 matches and pays nothing, so some hits win nothing.
  const auto vip = SlotMathematics::ComputeFigures(SlotGameType::VIP, 4);
  EXPECT_LT(vip.winFrequency, vip.hitFrequency);
}

TEST(SlotMathematics, RefusesSymbolCountsOutOfRange) {
  for (int symbols : {0, -3, SlotMathematics::kMaxSymbols + 1}) {
    SCOPED_TRACE(symbols);
    EXPECT_THROW(SlotMathematics::CountSpins(SlotGameType::NORMAL, symbols), std::invalid_argument);
    EXPECT_THROW(SlotMathematics::CountSpinsOneByOne(SlotGameType::VIP, symbols), std::invalid_argument);
  }
}

}  // namespace
