/*
 * Builds a payment sheet over the scene and reports one yes or no through a callback. Both buttons
 * and the back key lead to Answer, which takes the callback, destroys the sheet's object and then
 * calls. OnDestroy covers a sheet that goes away by other means. A callback still held in
 * answered_ is what marks the sheet as unanswered.
 */
#include "platform/purchase/payment_sheet.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/overlay/overlay_art.h"
#include "platform/overlay/platform_overlay.h"

namespace platform {

namespace art = overlay_art;

PaymentSheet* PaymentSheet::Show(const std::string& title, const std::string& price,
                                 std::function<void(bool bought)> answered) {
  engine::Scene::BuildScope build(engine::Current().scene());
  auto* root = art::OverlayRoot("PaymentSheet", "PaymentShade");
  auto* sheet = root->AddComponent<PaymentSheet>();
  sheet->productTitle = title;
  sheet->price = price;
  sheet->answered_ = std::move(answered);
  // Comes last because Build copies productTitle and price into the labels; changing the fields
  // afterwards does not alter the text shown.
  sheet->Build();
  return sheet;
}

void PaymentSheet::Build() {
  auto* root = &gameObject();
  root->GetComponent<PlatformOverlay>()->onBack = [this] { CancelAction(); };
  // A sheet rising from the bottom, as a phone's store shows it.
  constexpr engine::Vec2 kBody{1000, 760};
  auto* window = art::Place("PaymentWindow", root, {0, -520}, kBody);
  art::AddBody(window, kBody);
  art::AddText(window, "PaymentStore", "Berrimax Store", 48, {0, 315}, {900, 90})->color = art::kGold;
  art::AddText(window, "PaymentTitle", productTitle, 64, {0, 160}, {900, 110});
  art::AddText(window, "PaymentPrice", price, 80, {0, 30}, {900, 120})->color = art::kGold;
  art::AddText(window, "PaymentNote", "Test card: no money is taken", 36, {0, -70}, {900, 60});
  art::AddButton(window, "PaymentCancelButton", "buttons/cancel", "Cancel", {-230, -240}, {380, 140})
      ->onClick.Add([this] { CancelAction(); });
  art::AddButton(window, "PaymentBuyButton", "buttons/ok", "Buy", {230, -240}, {380, 140})->onClick.Add([this] {
    BuyAction();
  });
}

void PaymentSheet::BuyAction() { Answer(true); }
void PaymentSheet::CancelAction() { Answer(false); }

void PaymentSheet::Answer(bool bought) {
  if (!answered_) return;
  // Moved to a local so that the call can come after Destroy without relying on the member. The
  // member is then cleared by hand, since a moved-from std::function is left in an unspecified
  // state. A second press, or OnDestroy later, finds it empty and does nothing.
  auto answered = std::move(answered_);
  answered_ = nullptr;
  engine::Destroy(&gameObject());
  answered(bought);
}

void PaymentSheet::OnDestroy() {
  // The exchange empties the member before the call, so code run by the callback cannot cause a
  // second answer.
  if (answered_) std::exchange(answered_, nullptr)(false);  // gone unanswered: cancelled
}

void PaymentSheet::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["productTitle"] = productTitle;
  out["price"] = price;
}

}  // namespace platform
