#pragma once
// Free charges by rewarded ad allowed per local calendar day, by kind. A kind is used up once
// its count has reached its limit.

struct AdsConstants {
  static constexpr int MaxCoinTryCount = 5;  // CHARGE_COIN
  static constexpr int MaxVipTryCount = 3;   // CHARGE_VIP
  static constexpr int MaxVVipTryCount = 1;  // CHARGE_VVIP
};
