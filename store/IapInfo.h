#pragma once
// One row of the product catalog: a store product, what kind of product it is and how much one
// purchase of it grants. Loaded once by IapInfoParser and never changed afterwards.

#include <string>
#include <string_view>
#include <utility>

#include "foundation/Util.h"

class IapInfo {
 public:
  // What a product is; the three CHARGE_ members label the shop's free charges by rewarded
  // ad and are never sold.
  enum class CATEGORY {
    COIN1 = 0,
    COIN2 = 1,
    COIN3 = 2,
    VIP1 = 3,
    VIP2 = 4,
    VIP3 = 5,
    VVIP1 = 6,
    VVIP2 = 7,
    VVIP3 = 8,
    REMOVE_ADS = 9,
    CHARGE_COIN = 10,
    CHARGE_VIP = 11,
    CHARGE_VVIP = 12,
  };

  std::string identifier;               // store product id, unique in the catalog
  CATEGORY category = CATEGORY::COIN1;  // what the product is
  int reward = 0;                       // coins or coupons granted by one purchase

  static std::string_view CategoryName(CATEGORY category);  // "COIN1" for COIN1
  static bool IsCoinPack(CATEGORY category);                // COIN1..COIN3
  static bool IsVipPack(CATEGORY category);                 // VIP1..VIP3
  static bool IsVVipPack(CATEGORY category);                // VVIP1..VVIP3
  static bool IsFreeCharge(CATEGORY category);              // CHARGE_COIN..CHARGE_VVIP
};

template <>
struct Vantrel::EnumNames<IapInfo::CATEGORY> {
  using C = IapInfo::CATEGORY;
  static constexpr std::pair<std::string_view, C> kNames[] = {
      {"COIN1", C::COIN1},
      {"COIN2", C::COIN2},
      {"COIN3", C::COIN3},
      {"VIP1", C::VIP1},
      {"VIP2", C::VIP2},
      {"VIP3", C::VIP3},
      {"VVIP1", C::VVIP1},
      {"VVIP2", C::VVIP2},
      {"VVIP3", C::VVIP3},
      {"REMOVE_ADS", C::REMOVE_ADS},
      {"CHARGE_COIN", C::CHARGE_COIN},
      {"CHARGE_VIP", C::CHARGE_VIP},
      {"CHARGE_VVIP", C::CHARGE_VVIP},
  };
};
