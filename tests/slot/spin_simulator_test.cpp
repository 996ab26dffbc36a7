// The simulator: its unbiased draw, its repeatability across threads, and a seeded run held
// against the exact figures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "slot/BoardDraw.h"
#include "slot/SlotMathematics.h"
#include "slot/SpinEstimates.h"
#include "slot/SpinSimulator.h"
#include "slot/UniformBelow.h"

namespace {

using SlotMathematics::SimulationOptions;

// Plays back fixed 64-bit outputs, to show which ones the draw keeps and which it redraws.
struct ScriptedEngine {
  using result_type = std::uint64_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
  std::vector<result_type> outputs;
  std::size_t used = 0;
  result_type operator()() { return outputs.at(used++); }
};

TEST(UniformBelow, RedrawsTheOutputsThatWouldBiasTheResult) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const struct {
    const char* what;
    std::uint64_t bound;
    std::vector<std::uint64_t> outputs;
    std::uint64_t expected;
    std::size_t used;
  } cases[] = {
      // 2^64 mod 3 = 1: of all outputs only 0 lands on a result one time too many.
      {"bound 3 redraws 0", 3, {0, kHalf}, 1, 2},
      {"bound 3 keeps the middle", 3, {kHalf}, 1, 1},
      {"bound 3 keeps the top", 3, {~std::uint64_t{0}}, 2, 1},
      // 2^64 mod (2^63 + 1) = 2^63 - 1: nearly half of the outputs must be redrawn, where
      // taking a remainder would make the low half of the results twice as likely.
      {"huge bound redraws", kHalf + 1, {2, kHalf}, kHalf >> 1, 2},
      {"bound 1 is always 0", 1, {12345}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedEngine engine{c.outputs};
    EXPECT_EQ(SlotMathematics::UniformBelow(engine, c.bound), c.expected);
    EXPECT_EQ(engine.used, c.used);
  }
}

// One draw per board: its nine cells are the base-n digits of the number drawn, for every
// symbol count, at the ends of the range and in between (each digit checked by division).
TEST(BoardDraw, CellsAreTheBaseNDigitsOfTheNumberDrawn) {
  for (int n = 1; n <= SlotMathematics::kMaxSymbols; ++n) {
    SCOPED_TRACE(n);
    const SlotMathematics::BoardDraw draw(n);
    std::uint64_t boards = 1;
    for (int cell = 0; cell < LineEvaluation::kCellCount; ++cell) boards *= static_cast<std::uint64_t>(n);
    ASSERT_EQ(draw.boards(), boards);
    for (const std::uint64_t number : {std::uint64_t{0}, boards / 3, boards / 2 + 1, boards - 2, boards - 1}) {
      if (number >= boards) continue;
      std::array<int, LineEvaluation::kCellCount> board{};
      draw.Fill(number, board);
      std::uint64_t rest = number;
      for (int cell : board) {
        EXPECT_EQ(cell, static_cast<int>(rest % static_cast<std::uint64_t>(n))) << number;
        rest /= static_cast<std::uint64_t>(n);
      }
    }
  }
  // The draw takes one engine output per board and maps it through the unbiased bound.
  const SlotMathematics::BoardDraw draw(5);
  const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
  ScriptedEngine engine{{top / draw.boards(), top}};  // the lowest board and the highest
  std::array<int, LineEvaluation::kCellCount> first{}, last{};
  draw.Draw(engine, first);
  draw.Draw(engine, last);
  EXPECT_EQ(engine.used, 2u);
  EXPECT_EQ(first, (std::array<int, 9>{}));
  EXPECT_EQ(last, (std::array<int, 9>{4, 4, 4, 4, 4, 4, 4, 4, 4}));
}

// The quick test for a paying board agrees with the evaluation on every board of three symbols
// (19,683), and a tally of the quick path equals a tally of the evaluation.
TEST(AnyLineMatches, AgreesWithTheEvaluationOnEveryBoard) {
  const SlotMathematics::BoardDraw draw(3);
  SlotMathematics::SpinTally quick, full;
  std::array<int, LineEvaluation::kCellCount> board{};
  for (std::uint64_t number = 0; number < draw.boards(); ++number) {
    draw.Fill(number, board);
    const LineEvaluation::Result result = LineEvaluation::Evaluate(board, SlotGameType::NORMAL, 1);
    ASSERT_EQ(LineEvaluation::AnyLineMatches(board), result.matchCount > 0) << number;
    full.Add(result);
    if (LineEvaluation::AnyLineMatches(board))
      quick.Add(result);
    else
      quick.AddNoMatch();
  }
  EXPECT_TRUE(quick == full);
}

TEST(SpinSimulator, SameSeedSameTallyOnAnyNumberOfThreads) {
  // Not a whole number of chunks, so the last chunk is a short one.
  const std::uint64_t spins = 4 * SlotMathematics::kSpinsPerChunk + 1234;
  const auto one = SlotMathematics::SimulateSpins(SlotGameType::NORMAL, 5, {spins, 7, 1});
  const auto four = SlotMathematics::SimulateSpins(SlotGameType::NORMAL, 5, {spins, 7, 4});
  const auto otherSeed = SlotMathematics::SimulateSpins(SlotGameType::NORMAL, 5, {spins, 8, 4});
  EXPECT_TRUE(one == four);
  EXPECT_FALSE(one == otherSeed);
  EXPECT_EQ(one.spins, spins);
  EXPECT_EQ(std::accumulate(one.spinsByMatchCount.begin(), one.spinsByMatchCount.end(), std::uint64_t{0}), spins);
  EXPECT_EQ(std::accumulate(one.spinsByWin.begin(), one.spinsByWin.end(), std::uint64_t{0}), spins);
}

TEST(SpinSimulator, MillionSeededSpinsLieWithinFourStandardErrors) {
  for (const auto& [mode, symbols] :
       {std::pair{SlotGameType::NORMAL, 5}, std::pair{SlotGameType::VIP, 4}, std::pair{SlotGameType::VVIP, 3}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const auto exact = SlotMathematics::ComputeFigures(mode, symbols);
    const auto tally = SlotMathematics::SimulateSpins(mode, symbols, {1'000'000, 2024, 0});
    const auto e = SlotMathematics::EstimatesOf(tally, mode, exact.largestWinInBets);
    auto within = [](const SlotMathematics::Estimate& estimate, double value, const char* what) {
      EXPECT_LE(std::abs(estimate.DistanceFrom(value)), 4)
          << what << ": " << estimate.value << " +- " << estimate.standardError << " against " << value;
    };
    within(e.expectedWinInBets, exact.expectedWinInBets, "expected win");
    within(e.coinsPerStakeUnit, exact.coinsPerStakeUnit, "coins per stake unit");
    within(e.hitFrequency, exact.hitFrequency, "hit frequency");
    within(e.winFrequency, exact.winFrequency, "win frequency");
    within(e.variance, exact.variance, "variance");
    within(e.standardDeviation, exact.standardDeviation, "standard deviation");
    for (std::size_t k = 0; k <= 4; ++k) within(e.matchCountProbability[k], exact.matchCountProbability[k], "lines");
    for (std::size_t line = 0; line < e.lineShare.size(); ++line)
      within(e.lineShare[line], exact.lineShare[line], "line share");
    for (std::size_t bonus = 0; bonus < e.bonusShare.size(); ++bonus)
      within(e.bonusShare[bonus], exact.bonusShare[bonus], "bonus share");
  }
}

TEST(SpinSimulator, DistanceWithoutSpreadIsZeroOrInfinite) {
  // One symbol: every spin is the same, so every figure is exact with no standard error.
  const auto tally = SlotMathematics::SimulateSpins(SlotGameType::NORMAL, 1, {1000, 1, 2});
  const auto e = SlotMathematics::EstimatesOf(tally, SlotGameType::NORMAL, 26);
  EXPECT_EQ(e.expectedWinInBets.value, 26);
  EXPECT_EQ(e.expectedWinInBets.standardError, 0);
  EXPECT_EQ(e.expectedWinInBets.DistanceFrom(26), 0);
  EXPECT_EQ(e.expectedWinInBets.DistanceFrom(27), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(e.largestWinProbability.value, 1);
}

TEST(SpinSimulator, RefusesSymbolCountsOutOfRange) {
  EXPECT_THROW(SlotMathematics::SimulateSpins(SlotGameType::NORMAL, 0, {10, 1, 1}), std::invalid_argument);
}

}  // namespace
