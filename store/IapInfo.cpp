/*
 * Gives the category names and the groups by which the shop tells its products apart.
 */
#include "store/IapInfo.h"

std::string_view IapInfo::CategoryName(CATEGORY category) {
  for (const auto& [name, member] : Vantrel::EnumNames<CATEGORY>::kNames)
    if (member == category) return name;
  return "";
}

// The group tests compare enum values, so each group's members must stay adjacent and the free
// charges last.
bool IapInfo::IsCoinPack(CATEGORY category) { return category >= CATEGORY::COIN1 && category <= CATEGORY::COIN3; }
bool IapInfo::IsVipPack(CATEGORY category) { return category >= CATEGORY::VIP1 && category <= CATEGORY::VIP3; }
bool IapInfo::IsVVipPack(CATEGORY category) { return category >= CATEGORY::VVIP1 && category <= CATEGORY::VVIP3; }
bool IapInfo::IsFreeCharge(CATEGORY category) { return category >= CATEGORY::CHARGE_COIN; }
