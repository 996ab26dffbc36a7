#pragma once
// The odds of the race: five cards dealt independently and uniformly from F faces; a guess of
// Up wins above the pivot face (index 4), Down wins below it, the pivot draws. A win doubles
// the pot, a draw keeps it, a loss takes it. Surviving the fourth card pays VIP coupons,
// surviving the fifth VVIP coupons. Every figure is an exact fraction over a power of F.

#include <array>
#include <cstdint>

namespace RaceMathematics {

inline constexpr int kCardCount = 5;
inline constexpr int kPivotFace = 4;
inline constexpr int kMinFaces = kPivotFace + 1;  // the pivot must be a face
inline constexpr int kMaxFaces = 1000;            // keeps (2F)^5 within 64 bits
inline constexpr int kVipCard = 3;                // survived: VIP coupons
inline constexpr int kVvipCard = 4;               // survived: VVIP coupons

// Throws std::invalid_argument naming the count unless kMinFaces <= faces <= kMaxFaces.
void CheckFaceCount(int faces);

// Faces of one card that win, draw and lose for the better guess (Up on a tie of the two).
struct CardOdds {
  int faces = 0;
  bool bGuessUp = false;
  bool bEitherGuess = false;  // Up and Down win on as many faces (9 faces)
  int win = 0;
  int draw = 0;
  int lose = 0;
};

struct Fraction {
  std::uint64_t numerator = 0;
  std::uint64_t denominator = 1;
  double Value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
  bool operator==(const Fraction&) const = default;
};

struct RaceFigures {
  CardOdds card;                                   // the same for every card
  std::array<Fraction, kCardCount> survival;       // [k-1]: P(no loss in the first k cards)
  std::array<Fraction, kCardCount> potMultiplier;  // [k-1]: expected pot / starting pot after k cards (0 if lost)
  // Expected coupons per coupon of prize for a player who races on: P(surviving card 4 / 5).
  Fraction vipCouponsPerPrize;
  Fraction vvipCouponsPerPrize;
};

CardOdds OddsOf(int faces);
RaceFigures ComputeRaceFigures(int faces);

// Coupons of each prize at a stake in coins (eight per coupon in the VIP modes): 1 + log2 of
// stake / 8 (integer division), the logarithm in single precision, truncated. 0 below 8,
// a stake the game never takes.
int CouponPrize(int stake);

}  // namespace RaceMathematics
