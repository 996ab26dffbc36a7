#pragma once
// The exact odds of one spin of a mode whose cells each show one of n equally likely symbols,
// and the figures a pay table publishes: the return, how often a spin wins, the spread, and
// how much of the return each line and each bonus brings. Counting takes well under a
// millisecond for any set the game ships, so a screen can compute it when it opens.

#include <array>

#include "slot/SpinCounts.h"

namespace SlotMathematics {

// A VIP or VVIP coupon staked counts as this many coins of bet.
inline constexpr int kCoinsPerCoupon = 8;

// Coins of bet per unit staked: 1 for a coin (NORMAL), kCoinsPerCoupon for a coupon.
int StakeUnitInCoins(SlotGameType mode);

// Counts all n^9 boards exactly without visiting them: it fixes the four corners and the
// centre, after which the edge cells fall into two independent pairs (top and bottom, left
// and right). Throws std::invalid_argument unless 1 <= symbols <= kMaxSymbols.
SpinCounts CountSpins(SlotGameType mode, int symbols);

struct SpinFigures {
  SlotGameType mode = SlotGameType::NORMAL;
  int symbols = 0;
  double expectedWinInBets = 0;  // mean win of one spin, in bets: the return per coin staked
  double coinsPerStakeUnit = 0;  // mean coins won per coin (NORMAL) or per coupon (VIP, VVIP) staked
  double hitFrequency = 0;       // probability that at least one line matches
  double winFrequency = 0;       // probability of a win above zero (lower in VIP modes with 4+ symbols)
  std::array<double, LineEvaluation::kLineCount + 1> matchCountProbability{};  // 0..8 lines
  std::array<double, LineEvaluation::kLineCount> lineShare{};                  // of the expected win
  std::array<double, LineEvaluation::kBonusCount> bonusShare{};                // of the expected win
  double variance = 0;           // of the win of one spin, in bets squared
  double standardDeviation = 0;  // in bets
  int largestWinInBets = 0;
  double largestWinProbability = 0;
};

SpinFigures FiguresOf(const SpinCounts& counts);

// CountSpins and FiguresOf in one call, for a pay-table screen.
inline SpinFigures ComputeFigures(SlotGameType mode, int symbols) { return FiguresOf(CountSpins(mode, symbols)); }

}  // namespace SlotMathematics
