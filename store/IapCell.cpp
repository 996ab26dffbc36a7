/*
 * Runs one shop button: enabling it writes the price or the ownership, and pressing it leads
 * either to the ad manager or to the purchaser. Price and ownership are read from the purchaser
 * only on enabling, so a label can lag behind a purchase made while the button stays visible. The
 * day's counts are only compared here, not raised.
 */
#include "store/IapCell.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"
#include "engine/ui/label.h"
#include "foundation/GameProperty.h"
#include "store/AdmobManager.h"
#include "store/AdsConstants.h"
#include "store/VantrelPurchaser.h"
#include "ui/UIController.h"

namespace {

void TryLater() {
  if (UIController* hub = UIController::Instance()) hub->ShowInformText("Please try again later...");
}

// A free charge: the ad unless the day's count is used up.
void Charge(int used, int limit, AdmobManager::REWARD_TYPE type) {
  // With a limit of 5, counts 0 to 4 go on to the ad and 5 does not.
  if (used >= limit) return TryLater();
  if (AdmobManager* ads = AdmobManager::Instance()) ads->Show(type);
}

// Remove-ads, once bought, is owned for good: the shop shows it so and sells it no more.
bool IsOwned(IapInfo::CATEGORY category) {
  // The purchaser answers false until the store is ready, so false can also mean that ownership is
  // not known yet.
  VantrelPurchaser* purchaser = VantrelPurchaser::Instance();
  return category == IapInfo::CATEGORY::REMOVE_ADS && purchaser && purchaser->IsPurchased(category);
}

}  // namespace

void IapCell::OnEnable() {
  // A free charge has no store price, so its label is left as it is.
  if (IapInfo::IsFreeCharge(category) || !priceLabel) return;
  VantrelPurchaser* purchaser = VantrelPurchaser::Instance();
  if (IsOwned(category)) {
    priceLabel->text = "OWNED";
    return;
  }
  priceLabel->text = purchaser ? purchaser->LocalizedPriceByUniversialType(category) : "";
}

void IapCell::BuyAction() {
  GameProperty* property = GameProperty::Instance();
  using Type = AdmobManager::REWARD_TYPE;
  switch (category) {
    case IapInfo::CATEGORY::CHARGE_VVIP:
      return Charge(property->GetAdsVVipCount(), AdsConstants::MaxVVipTryCount, Type::CHARGE_VVIP);
    case IapInfo::CATEGORY::CHARGE_VIP:
      return Charge(property->GetAdsVipCount(), AdsConstants::MaxVipTryCount, Type::CHARGE_VIP);
    case IapInfo::CATEGORY::CHARGE_COIN:
      return Charge(property->GetAdsCoinCount(), AdsConstants::MaxCoinTryCount, Type::CHARGE_COIN);
    default:
      // Asked again at the press, because the label may date from before the purchase or before
      // the store was ready.
      if (IsOwned(category)) {
        if (UIController* hub = UIController::Instance()) hub->ShowInformText("You already own this item.");
        return;
      }
      if (VantrelPurchaser* purchaser = VantrelPurchaser::Instance()) purchaser->Buy(category);
  }
}

// Lets a cloned button write to the labels of its own copy rather than to those of the button it
// was cloned from.
void IapCell::RemapReferences(const engine::CloneMap& map) {
  map.Remap(priceLabel);
  map.Remap(quantityLabel);
}

void IapCell::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["category"] = IapInfo::CategoryName(category);
  out["priceLabel"] = engine::RefPath(priceLabel);
  out["quantityLabel"] = engine::RefPath(quantityLabel);
}
