/*
 * Computes the race's odds from the number of card faces, and the coupon prize from a stake.
 * ComputeRaceFigures builds on OddsOf, which checks the face count before anything is divided by
 * it.
 */
#include "slot/RaceMathematics.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace RaceMathematics {

void CheckFaceCount(int faces) {
  if (faces < kMinFaces || faces > kMaxFaces)
    throw std::invalid_argument("the race needs " + std::to_string(kMinFaces) + " to " + std::to_string(kMaxFaces) +
                                " card faces (face " + std::to_string(kPivotFace) + " is the draw), not " +
                                std::to_string(faces));
}

CardOdds OddsOf(int faces) {
  CheckFaceCount(faces);
  // With 12 faces, 7 lie above the pivot and 4 below, so Up is the better guess: 7 win, 1 draws, 4
  // lose.
  const int above = faces - kPivotFace - 1;
  const int below = kPivotFace;
  CardOdds odds;
  odds.faces = faces;
  odds.bGuessUp = above >= below;
  odds.bEitherGuess = above == below;
  odds.win = odds.bGuessUp ? above : below;
  odds.draw = 1;
  odds.lose = faces - odds.win - odds.draw;
  return odds;
}

RaceFigures ComputeRaceFigures(int faces) {
  RaceFigures figures;
  figures.card = OddsOf(faces);
  const auto f = static_cast<std::uint64_t>(faces);
  const auto survive = static_cast<std::uint64_t>(figures.card.win + figures.card.draw);
  // Per card the pot is doubled on the win faces and kept on the draw face.
  const auto grow = static_cast<std::uint64_t>(2 * figures.card.win + figures.card.draw);
  // Both products start at 1 and gain one factor per card, never reduced: with 9 faces four cards
  // give a survival of 625/6561.
  Fraction survival{1, 1};
  Fraction multiplier{1, 1};
  for (int k = 0; k < kCardCount; ++k) {
    survival = {survival.numerator * survive, survival.denominator * f};
    multiplier = {multiplier.numerator * grow, multiplier.denominator * f};
    figures.survival[static_cast<std::size_t>(k)] = survival;
    figures.potMultiplier[static_cast<std::size_t>(k)] = multiplier;
  }
  figures.vipCouponsPerPrize = figures.survival[kVipCard];
  figures.vvipCouponsPerPrize = figures.survival[kVvipCard];
  return figures;
}

int CouponPrize(int stake) {
  const int units = stake / 8;
  // Keeps zero away from the logarithm. A stake of 100 gives 12 units, 1 + 3.58, hence 4 coupons.
  if (units < 1) return 0;
  return static_cast<int>(1.0f + std::log2(static_cast<float>(units)));
}

}  // namespace RaceMathematics
