#include "backend/score_envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace backend::envelope {

namespace {

constexpr std::int64_t kRaceMultiplier = std::int64_t{1} << kRaceCards;
constexpr std::int64_t kCouponValue = kCoinsPerCoupon * kLargestCouponWinInBets * kRaceMultiplier;

// The shipped catalog (resources/iapInfo).
const std::map<std::string, ProductReward>& Catalog() {
  static const std::map<std::string, ProductReward> catalog = {
      {"com.vantrel.berrimax.coin1", {5000, 0}},   {"com.vantrel.berrimax.coin2", {50000, 0}},
      {"com.vantrel.berrimax.coin3", {300000, 0}}, {"com.vantrel.berrimax.vip1", {0, 5}},
      {"com.vantrel.berrimax.vip2", {0, 30}},      {"com.vantrel.berrimax.vip3", {0, 100}},
      {"com.vantrel.berrimax.vvip1", {0, 3}},      {"com.vantrel.berrimax.vvip2", {0, 15}},
      {"com.vantrel.berrimax.vvip3", {0, 50}},     {"com.vantrel.berrimax.removeads", {0, 0}},
  };
  return catalog;
}

// Whole spins that fit in the time from `from` to `now`, and the one under way.
std::int64_t SpinsBetween(Time from, Time now) {
  if (now <= from) return 1;
  return (now - from) / kShortestSpin + 1;
}

std::int64_t DaysBetween(Time from, Time now) {
  // A new day starts at local midnight, so a stretch of time touches one day more than it spans.
  if (now <= from) return 1;
  return std::chrono::duration_cast<std::chrono::days>(now - from).count() + 2;
}

}  // namespace

ProductReward RewardOf(const std::string& productId) {
  const auto found = Catalog().find(productId);
  return found != Catalog().end() ? found->second : ProductReward{300000, 100};
}

std::int64_t LargestBet(std::int64_t bestScore) {
  const auto maxBet = static_cast<std::int64_t>(static_cast<float>(std::max<std::int64_t>(1000, bestScore)) * 0.25f);
  std::int64_t bet = kSmallestBet;
  while (bet <= maxBet / 2) bet *= 2;
  return bet;
}

std::int64_t CouponPrize(std::int64_t stake) {
  if (stake < 8) return 0;
  return 1 + static_cast<std::int64_t>(std::log2(static_cast<float>(stake / 8)));
}

std::int64_t ScoreLimit(const storage::ScoreHistory& history, Time now) {
  std::int64_t boughtCoins = 0, boughtCoupons = 0;
  for (const std::string& product : history.creditedProducts) {
    const ProductReward reward = RewardOf(product);
    boughtCoins += reward.coins;
    boughtCoupons += reward.coupons;
  }
  const std::int64_t best = history.bestScore.value_or(kStartingCoins);
  const Time since = history.bestScore ? history.bestReachedAt : history.accountCreated;
  const std::int64_t bet = LargestBet(best);
  const std::int64_t spinPay = kLargestCoinWinInBets * kRaceMultiplier * bet;
  const std::int64_t prize = CouponPrize(std::max(bet, kCoinsPerCoupon * boughtCoupons));
  const std::int64_t days = DaysBetween(history.accountCreated, now);
  const std::int64_t coupons =
      2 * prize * SpinsBetween(history.accountCreated, now) + kDailyFreeCoupons * days + boughtCoupons;
  // In double: the sum of a long-lived account passes any 64-bit bound only in theory, and
  // a limit beyond the largest score simply lets every score through.
  const double limit = static_cast<double>(std::max(best, kStartingCoins)) +
                       static_cast<double>(SpinsBetween(since, now)) * static_cast<double>(spinPay) +
                       static_cast<double>(coupons) * static_cast<double>(kCouponValue) +
                       static_cast<double>(kDailyFreeCoins * days) + static_cast<double>(boughtCoins);
  constexpr auto kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
  return static_cast<std::int64_t>(std::min(limit, kMax));
}

}  // namespace backend::envelope
