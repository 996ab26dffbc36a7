/*
 * Turns the integer sums of a simulated tally into estimates, each a value with its standard
 * error. EstimatesOf first takes the raw moments of the win from its histogram; the variance, the
 * shares and their errors are then built on those moments. The arithmetic runs in long double
 * because central moments are differences of larger numbers, and results narrow to double at the
 * end.
 */
#include "slot/SpinEstimates.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "slot/SlotMathematics.h"

namespace SlotMathematics {

double Estimate::DistanceFrom(double exact) const {
  // A value of 0.52 against an exact 0.50 with error 0.01 lies +2 errors away.
  if (standardError > 0) return (value - exact) / standardError;
  if (value == exact) return 0;
  return std::copysign(std::numeric_limits<double>::infinity(), value - exact);
}

namespace {

using Real = long double;

Estimate Frequency(std::uint64_t hits, std::uint64_t spins) {
  const Real p = static_cast<Real>(hits) / static_cast<Real>(spins);
  // 25 hits in 100 spins give 0.25 with error sqrt(0.25 * 0.75 / 100), about 0.043.
  return {static_cast<double>(p), static_cast<double>(std::sqrt(p * (1 - p) / static_cast<Real>(spins)))};
}

// Share sum(X) / sum(W) of the part X in the win W, from the sums of X, X^2 and X*W.
Estimate Share(std::uint64_t partSum, std::uint64_t partSquareSum, std::uint64_t partWinSum, Real winMean,
               Real winSquareMean, std::uint64_t spins) {
  const Real n = static_cast<Real>(spins);
  const Real partMean = static_cast<Real>(partSum) / n;
  const Real share = partMean / winMean;
  const Real partVariance = static_cast<Real>(partSquareSum) / n - partMean * partMean;
  const Real covariance = static_cast<Real>(partWinSum) / n - partMean * winMean;
  const Real winVariance = winSquareMean - winMean * winMean;
  // Variance of X - share * W for one spin. If X equals W on every spin, the share is 1 and the
  // terms cancel to 0.
  const Real spread = partVariance - 2 * share * covariance + share * share * winVariance;
  // Rounding can leave the spread just below zero, which the root must not see. The mean win must
  // not be zero here.
  return {static_cast<double>(share), static_cast<double>(std::sqrt(std::max<Real>(0, spread) / n) / winMean)};
}

}  // namespace

SpinEstimates EstimatesOf(const SpinTally& tally, SlotGameType mode, int largestWinInBets) {
  SpinEstimates e;
  e.spins = tally.spins;
  // Without spins every division below would be by zero, so the defaults stand.
  if (tally.spins == 0) return e;
  const Real n = static_cast<Real>(tally.spins);
  // Raw moments of the win, then its central ones.
  Real m1 = 0, m2 = 0, m3 = 0, m4 = 0;
  for (std::size_t win = 0; win < tally.spinsByWin.size(); ++win) {
    const Real p = static_cast<Real>(tally.spinsByWin[win]) / n;
    const Real w = static_cast<Real>(win);
    m1 += p * w;
    m2 += p * w * w;
    m3 += p * w * w * w;
    m4 += p * w * w * w * w;
  }
  const Real variance = std::max<Real>(0, m2 - m1 * m1);
  // Fourth central moment from the raw ones. Wins of 0 and 2 equally often have moments 1, 2, 4,
  // 8, which gives 8 - 16 + 12 - 3 = 1.
  const Real fourth = m4 - 4 * m1 * m3 + 6 * m1 * m1 * m2 - 3 * m1 * m1 * m1 * m1;
  const Real varianceError = std::sqrt(std::max<Real>(0, fourth - variance * variance) / n);

  e.expectedWinInBets = {static_cast<double>(m1), static_cast<double>(std::sqrt(variance / n))};
  const double unit = StakeUnitInCoins(mode);
  e.coinsPerStakeUnit = {e.expectedWinInBets.value * unit, e.expectedWinInBets.standardError * unit};
  e.hitFrequency = Frequency(tally.spins - tally.spinsByMatchCount[0], tally.spins);
  e.winFrequency = Frequency(tally.spins - (tally.spinsByWin.empty() ? 0 : tally.spinsByWin[0]), tally.spins);
  for (std::size_t k = 0; k < e.matchCountProbability.size(); ++k)
    e.matchCountProbability[k] = Frequency(tally.spinsByMatchCount[k], tally.spins);
  // Shares are ratios to the mean win, so they stay zero when nothing was won.
  if (m1 > 0) {
    for (std::size_t line = 0; line < e.lineShare.size(); ++line)
      e.lineShare[line] =
          Share(tally.linePaySum[line], tally.linePaySquareSum[line], tally.linePayWinSum[line], m1, m2, tally.spins);
    for (std::size_t bonus = 0; bonus < e.bonusShare.size(); ++bonus)
      e.bonusShare[bonus] =
          Share(tally.bonusSum[bonus], tally.bonusSquareSum[bonus], tally.bonusWinSum[bonus], m1, m2, tally.spins);
  }
  e.variance = {static_cast<double>(variance), static_cast<double>(varianceError)};
  const Real deviation = std::sqrt(variance);
  // The slope of the square root scales the error: variance 4 with error 0.4 becomes deviation 2
  // with error 0.1.
  e.standardDeviation = {static_cast<double>(deviation),
                         deviation > 0 ? static_cast<double>(varianceError / (2 * deviation)) : 0.0};
  const auto largest = static_cast<std::size_t>(largestWinInBets);
  // The histogram may end below this win, which then counts as never seen.
  e.largestWinProbability = Frequency(largest < tally.spinsByWin.size() ? tally.spinsByWin[largest] : 0, tally.spins);
  return e;
}

}  // namespace SlotMathematics
