#include "ui/VipSelectPanel.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/inspector.h"
#include "foundation/GameProperty.h"
#include "slot/SlotMachine.h"
#include "ui/AlertView.h"
#include "ui/UIController.h"
#include "ui/VipMainPanel.h"

namespace {

// Without a coupon: a confirm dialog whose OK opens the shop; CANCEL only closes it.
void OfferShop(const std::string& message) {
  AlertView* alert = AlertView::Instance();
  if (!alert) return;  // the game is quitting
  alert->Confirm(
      message,
      [] {
        if (UIController* hub = UIController::Instance()) hub->I_ShowIapPanel();
      },
      nullptr);
}

}  // namespace

void VipSelectPanel::EnterNormalAction() {
  Enter(SlotMachine::GAME_TYPE::VIP, GameProperty::Instance()->GetVipCoupon(),
        "Not enough vip coupon. Do you want buy or free charge vip coupon?");
}

void VipSelectPanel::EnterVVIPAction() {
  Enter(SlotMachine::GAME_TYPE::VVIP, GameProperty::Instance()->GetVVipCoupon(),
        "Not enough VVIP coupon. Do you want buy or free charge VVIP coupon?");
}

// One coupon is enough to enter: the stake is checked by the spin.
void VipSelectPanel::Enter(SlotGameType mode, int coupons, const std::string& shortage) {
  if (coupons <= 0) {
    OfferShop(shortage);
    return;
  }
  if (SlotMachine* machine = SlotMachine::Instance()) {
    machine->gameType = mode;
    machine->ShowModeBoard();
  }
  gameObject().SetActive(false);
  if (vipMainPanel) vipMainPanel->gameObject().SetActive(true);
}

// Opening the chooser leaves the normal spin area alone; closing it shows the area, which
// the coupon panel hides again when a mode was entered.
void VipSelectPanel::OnDisable() {
  BackButtonSupportBehaviour::OnDisable();
  if (vipMainPanel && vipMainPanel->mainSpinPanel) vipMainPanel->mainSpinPanel->SetActive(true);
}

void VipSelectPanel::RemapReferences(const engine::CloneMap& map) { map.Remap(vipMainPanel); }

void VipSelectPanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["vipMainPanel"] = engine::RefPath(vipMainPanel);
}
