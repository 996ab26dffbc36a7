// The race odds: against playing out every deal of five cards, and the coupon prize.
#include <gtest/gtest.h>

#include <stdexcept>

#include "slot/RaceMathematics.h"

namespace {

using RaceMathematics::kCardCount;

std::uint64_t Power(std::uint64_t base, int exponent) {
  std::uint64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

// Plays every one of the F^5 deals with the better guess by the game's rules and counts,
// after each card, the deals still alive and the sum of their pot multipliers.
struct DealCounts {
  std::array<std::uint64_t, kCardCount> alive{};
  std::array<std::uint64_t, kCardCount> potSum{};
};

DealCounts PlayEveryDeal(int faces, bool bUp) {
  DealCounts counts;
  std::array<int, kCardCount> deal{};
  while (true) {
    std::uint64_t pot = 1;
    for (int k = 0; k < kCardCount; ++k) {
      const int face = deal[static_cast<std::size_t>(k)];
      const bool bWin = bUp ? face > RaceMathematics::kPivotFace : face < RaceMathematics::kPivotFace;
      if (face != RaceMathematics::kPivotFace && !bWin) break;  // lost: the pot is gone
      if (bWin) pot *= 2;
      ++counts.alive[static_cast<std::size_t>(k)];
      counts.potSum[static_cast<std::size_t>(k)] += pot;
    }
    int card = kCardCount - 1;
    while (card >= 0 && ++deal[static_cast<std::size_t>(card)] == faces) deal[static_cast<std::size_t>(card--)] = 0;
    if (card < 0) return counts;
  }
}

TEST(RaceMathematics, AgreesExactlyWithPlayingEveryDeal) {
  for (int faces : {5, 6, 8, 9, 10, 13}) {
    SCOPED_TRACE(faces);
    const auto figures = RaceMathematics::ComputeRaceFigures(faces);
    const auto counts = PlayEveryDeal(faces, figures.card.bGuessUp);
    const auto f = static_cast<std::uint64_t>(faces);
    for (int k = 0; k < kCardCount; ++k) {
      SCOPED_TRACE(k + 1);
      const auto i = static_cast<std::size_t>(k);
      // A fraction over F^(k+1) scaled to all F^5 deals.
      const std::uint64_t scale = Power(f, kCardCount - k - 1);
      EXPECT_EQ(figures.survival[i].denominator, Power(f, k + 1));
      EXPECT_EQ(figures.survival[i].numerator * scale, counts.alive[i]);
      EXPECT_EQ(figures.potMultiplier[i].numerator * scale, counts.potSum[i]);
    }
    EXPECT_EQ(figures.vipCouponsPerPrize, figures.survival[3]);
    EXPECT_EQ(figures.vvipCouponsPerPrize, figures.survival[4]);
  }
}

TEST(RaceMathematics, BetterGuessPerFaceCount) {
  const struct {
    int faces;
    bool bUp;
    bool bEither;
    int win, draw, lose;
  } cases[] = {
      {5, false, false, 4, 1, 0},   // nothing above the pivot: Down never loses
      {8, false, false, 4, 1, 3},   // three faces above, four below
      {9, true, true, 4, 1, 4},     // as many above as below
      {10, true, false, 5, 1, 4},   // more above
      {20, true, false, 15, 1, 4},  //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.faces);
    const auto odds = RaceMathematics::OddsOf(c.faces);
    EXPECT_EQ(odds.bGuessUp, c.bUp);
    EXPECT_EQ(odds.bEitherGuess, c.bEither);
    EXPECT_EQ(odds.win, c.win);
    EXPECT_EQ(odds.draw, c.draw);
    EXPECT_EQ(odds.lose, c.lose);
  }
  // Nine faces make every card a fair bet: the pot's expectation never moves.
  const auto nine = RaceMathematics::ComputeRaceFigures(9);
  for (const auto& pot : nine.potMultiplier) EXPECT_EQ(pot.Value(), 1);
  EXPECT_EQ(nine.vvipCouponsPerPrize, (RaceMathematics::Fraction{3125, 59049}));
}

TEST(RaceMathematics, RefusesFaceCountsWithoutThePivotOrTooLarge) {
  for (int faces : {0, 4, RaceMathematics::kMaxFaces + 1}) {
    SCOPED_TRACE(faces);
    EXPECT_THROW(RaceMathematics::ComputeRaceFigures(faces), std::invalid_argument);
  }
  EXPECT_NO_THROW(RaceMathematics::ComputeRaceFigures(RaceMathematics::kMaxFaces));
}

TEST(RaceMathematics, CouponPrizeGrowsWithEachDoublingOfTheStake) {
  const struct {
    int stake;
    int prize;
  } cases[] = {
      {8, 1},  {15, 1}, {16, 2}, {32, 3}, {64, 4}, {128, 5}, {256, 6},  // the coin bets
      {24, 2},                                                          // a VIP stake of 3 coupons
      {7, 0},  {0, 0},  {-8, 0},                                        // below any stake the game takes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stake);
    EXPECT_EQ(RaceMathematics::CouponPrize(c.stake), c.prize);
  }
}

}  // namespace
