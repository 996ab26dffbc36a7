#pragma once
// One button of the shop: a product for sale or a free charge by rewarded ad. Shown, a sale
// button writes its product's price (empty while the store is not ready, and then not again
// until shown again); pressed, it buys the product or asks for a free charge within the day's
// limit.

#include "engine/scene/component.h"
#include "store/IapInfo.h"

namespace engine {
class Label;
}

class IapCell : public engine::Component {
  ENGINE_COMPONENT(IapCell)
 public:
  IapInfo::CATEGORY category = IapInfo::CATEGORY::COIN1;  // what the button sells or charges
  engine::Label* priceLabel = nullptr;                    // written here, for sale buttons only
  engine::Label* quantityLabel = nullptr;                 // the scene's text, never written here

  void BuyAction();
  void OnEnable() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;
};
