// The most coins any play could have brought an account by now: the leaderboard refuses a
// score above it. The wallet is the game's, so the server cannot know the true total; it
// knows when the account was made, its best accepted score and when it was reached, and
// what it credited in purchases. From those and the game's own exact figures:
//
//   bet    = the largest ladder bet at the best score: 8, 16, 32... up to max(1000, best) / 4
//   spin   = 26 bets (the largest win of a coin spin) doubled by all 5 race cards = 832 bets
//   coupon = 8 coins of bet x 58 bets (the largest win of a coupon spin) x 32 = 14,848 coins
//   limit  = best (or the starting 1,000 coins)
//          + spins since the best (since the account was made, before a first score) x spin x bet
//          + coupons x coupon, for every coupon the account could hold: two race prizes per
//            spin since the account was made, at the larger of the bet and 8 x the coupons
//            bought, the free charges of every day since, and those bought
//          + 500 coins of free charges a day + coins bought
//
// where a spin takes at least 3.5 seconds and the time is counted up to the next whole spin.
// Every figure is the most a single spin can pay, so a player, however lucky, stays inside;
// tests/backend/score_envelope_test.cpp holds these constants to what the game computes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "backend/clock.h"
#include "backend/storage/storage.h"

namespace backend::envelope {

inline constexpr std::int64_t kStartingCoins = 1000;
inline constexpr std::int64_t kSmallestBet = 8;
inline constexpr std::int64_t kLargestCoinWinInBets = 26;    // coin spin, 5 symbols
inline constexpr std::int64_t kLargestCouponWinInBets = 58;  // coupon spins, 4 and 3 symbols
inline constexpr std::int64_t kCoinsPerCoupon = 8;           // of bet, per coupon staked
inline constexpr int kRaceCards = 5;                         // each won card doubles the pot
inline constexpr std::chrono::milliseconds kShortestSpin{3500};
// Free charges by rewarded ad, per day: 5 x 100 coins, 3 x 2 VIP and 1 x 2 VVIP coupons.
inline constexpr std::int64_t kDailyFreeCoins = 5 * 100;
inline constexpr std::int64_t kDailyFreeCoupons = 3 * 2 + 1 * 2;

// What a product brings: coins, or coupons of either kind. An unknown product counts as
// much as the largest pack of each.
struct ProductReward {
  std::int64_t coins = 0;
  std::int64_t coupons = 0;
};
ProductReward RewardOf(const std::string& productId);

// The largest bet the ladder allows at a best score.
std::int64_t LargestBet(std::int64_t bestScore);
// The coupons of each race prize at a stake in coins: 1 + log2(stake / 8), 0 below 8.
std::int64_t CouponPrize(std::int64_t stake);

// The largest score the account could show at now.
std::int64_t ScoreLimit(const storage::ScoreHistory& history, Time now);

}  // namespace backend::envelope
