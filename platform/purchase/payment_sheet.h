#pragma once
// The desktop store's payment sheet, drawn over the game: the product, its price, Buy and
// Cancel. The game pauses while it is up (a PlatformOverlay); the back key cancels. Headless
// scripts press PaymentBuyButton or PaymentCancelButton.

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace platform {

class PaymentSheet : public engine::Component {
  ENGINE_COMPONENT(PaymentSheet)
 public:
  // Shows the sheet in the current scene; `answered(true)` after Buy, `(false)` after Cancel
  // or when the sheet goes away unanswered. Called once.
  static PaymentSheet* Show(const std::string& title, const std::string& price,
                            std::function<void(bool bought)> answered);

  std::string productTitle;
  std::string price;

  void BuyAction();
  void CancelAction();
  void OnDestroy() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void Answer(bool bought);
  void Build();
  std::function<void(bool)> answered_;
};

}  // namespace platform
