#pragma once
// What a simulation says about each published figure, with its standard error, so that it can
// be held against the exact value: a distance of a few standard errors is chance, more is a
// fault in one of the two.

#include <array>
#include <cstdint>

#include "slot/SpinSimulator.h"

namespace SlotMathematics {

struct Estimate {
  double value = 0;
  double standardError = 0;
  // (value - exact) in standard errors: 0 when they agree exactly, +-infinity when the error is
  // 0 (nothing of the kind was seen) yet they differ.
  double DistanceFrom(double exact) const;
};

struct SpinEstimates {
  std::uint64_t spins = 0;
  Estimate expectedWinInBets;
  Estimate coinsPerStakeUnit;
  Estimate hitFrequency;
  Estimate winFrequency;
  std::array<Estimate, LineEvaluation::kLineCount + 1> matchCountProbability{};
  std::array<Estimate, LineEvaluation::kLineCount> lineShare{};
  std::array<Estimate, LineEvaluation::kBonusCount> bonusShare{};
  Estimate variance;
  Estimate standardDeviation;
  Estimate largestWinProbability;  // of the win given to EstimatesOf
};

// Standard errors are the usual large-sample ones: binomial for frequencies, the delta method
// for shares (a ratio of two sums) and for the standard deviation.
SpinEstimates EstimatesOf(const SpinTally& tally, SlotGameType mode, int largestWinInBets);

}  // namespace SlotMathematics
