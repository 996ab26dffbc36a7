// The published figures of a mode, read off its exact counts.
#include <algorithm>
#include <cmath>

#include "slot/SlotMathematics.h"

namespace SlotMathematics {

SpinFigures FiguresOf(const SpinCounts& counts) {
  SpinFigures f;
  f.mode = counts.mode;
  f.symbols = counts.symbols;
  if (counts.boards == 0) return f;
  // Sums of up to 64-bit counts times small wins: long double keeps them to the last digit
  // that a double can show.
  const long double boards = static_cast<long double>(counts.boards);
  long double winSum = 0;
  long double squareSum = 0;
  for (std::size_t win = 0; win < counts.boardsByWin.size(); ++win) {
    const long double ways = static_cast<long double>(counts.boardsByWin[win]);
    winSum += ways * static_cast<long double>(win);
    squareSum += ways * static_cast<long double>(win * win);
    if (counts.boardsByWin[win] > 0) {
      f.largestWinInBets = static_cast<int>(win);
      f.largestWinProbability = static_cast<double>(ways / boards);
    }
  }
  const long double mean = winSum / boards;
  f.expectedWinInBets = static_cast<double>(mean);
  f.coinsPerStakeUnit = f.expectedWinInBets * StakeUnitInCoins(counts.mode);
  f.hitFrequency = static_cast<double>(1 - static_cast<long double>(counts.boardsByMatchCount[0]) / boards);
  f.winFrequency = counts.boardsByWin.empty()
                       ? 0
                       : static_cast<double>(1 - static_cast<long double>(counts.boardsByWin[0]) / boards);
  for (std::size_t k = 0; k < f.matchCountProbability.size(); ++k)
    f.matchCountProbability[k] = static_cast<double>(static_cast<long double>(counts.boardsByMatchCount[k]) / boards);
  if (winSum > 0) {
    for (std::size_t line = 0; line < f.lineShare.size(); ++line)
      f.lineShare[line] = static_cast<double>(static_cast<long double>(counts.linePaySum[line]) / winSum);
    for (std::size_t bonus = 0; bonus < f.bonusShare.size(); ++bonus)
      f.bonusShare[bonus] = static_cast<double>(static_cast<long double>(counts.bonusSum[bonus]) / winSum);
  }
  // Rounding must not turn a spread of zero (one symbol) into a tiny negative one.
  f.variance = std::max(0.0, static_cast<double>(squareSum / boards - mean * mean));
  f.standardDeviation = std::sqrt(f.variance);
  return f;
}

}  // namespace SlotMathematics
