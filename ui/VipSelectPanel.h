#pragma once
// The coupon-mode chooser, opened from the main panel's VIP-slot button. A mode is entered
// with at least one coupon of its kind; without one the player is offered the shop and the
// chooser stays open. The back key closes it.

#include <string>

#include "slot/LineEvaluation.h"
#include "ui/BackButtonSupportBehaviour.h"

class VipMainPanel;

class VipSelectPanel : public BackButtonSupportBehaviour {
  ENGINE_COMPONENT(VipSelectPanel)
 public:
  VipMainPanel* vipMainPanel = nullptr;  // the coupon-mode panel it opens

  void EnterNormalAction();  // VIP mode
  void EnterVVIPAction();    // VVIP mode

  // Off the back-key stack, and the normal spin area shown again.
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void Enter(SlotGameType mode, int coupons, const std::string& shortage);
};
