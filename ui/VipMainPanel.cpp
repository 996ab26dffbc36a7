/*
 * Runs the screen for playing with coupons: it edits the stake, mirrors auto-spin and swaps the
 * normal spin area for the coupon one. The mode is never stored here; each method that needs it
 * reads the slot machine's gameType at that moment, so the mode has to be set before the panel is
 * activated. Enabling draws the current state and then subscribes to coupon changes, after which
 * buttons and coupon events all redraw through RefreshTicket. Disabling drops the subscriptions
 * and restores the normal area and camera colour.
 */
#include "ui/VipMainPanel.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/inspector.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "foundation/GameProperty.h"
#include "foundation/Util.h"
#include "slot/SlotMachine.h"
#include "ui/MainPanel.h"

// Static, so the stakes outlive closing and reopening the panel and are shared by any copy of it.
int VipMainPanel::vipBetting = 1;
int VipMainPanel::vipvipBetting = 1;

namespace {

// The stake shake: seconds, design pixels, shakes over the duration, degrees of randomness.
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 50.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;

// With no slot machine the answer is NORMAL, which saves callers a null check; CurrentStake then
// falls through to the VVIP stake.
SlotMachine::GAME_TYPE CurrentMode() {
  SlotMachine* machine = SlotMachine::Instance();
  return machine ? machine->gameType : SlotMachine::GAME_TYPE::NORMAL;
}

void SetShown(engine::GameObject* object, bool value) {
  if (object) object->SetActive(value);
}

}  // namespace

// --- stake ---

int& VipMainPanel::CurrentStake() { return CurrentMode() == SlotMachine::GAME_TYPE::VIP ? vipBetting : vipvipBetting; }

int VipMainPanel::CurrentCoupons() {
  GameProperty* property = GameProperty::Instance();
  return CurrentMode() == SlotMachine::GAME_TYPE::VIP ? property->GetVipCoupon() : property->GetVVipCoupon();
}

// The stake is taken by reference, so the increment writes straight to the static of the current
// mode. With 3 coupons a stake of 2 becomes 3 and a further press leaves it there; with 0 coupons
// it stays at 1.
void VipMainPanel::PlusButtonAction() {
  int& stake = CurrentStake();
  if (stake < CurrentCoupons()) ++stake;
  RefreshTicket(false);
}

void VipMainPanel::MinusButtonAction() {
  int& stake = CurrentStake();
  if (stake > 1) --stake;
  RefreshTicket(false);
}

void VipMainPanel::RefreshTicket(bool) {
  const SlotMachine::GAME_TYPE mode = CurrentMode();
  // In the normal mode the mode name and stake keep their last text, and only the auto state below
  // is rewritten.
  if (mode != SlotMachine::GAME_TYPE::NORMAL) {
    const bool vip = mode == SlotMachine::GAME_TYPE::VIP;
    if (modeLabel) modeLabel->text = vip ? "VIP" : "VVIP";
    if (modeBGImage) modeBGImage->color = vip ? kVipModeBGColor : engine::Color::White();
    if (ticketLabel) ticketLabel->text = "<size=20>BET </size> " + std::to_string(vip ? vipBetting : vipvipBetting);
  }
  WriteAutoState();
}

// --- controls ---

void VipMainPanel::HomeButtonAction() {
  SlotMachine* machine = SlotMachine::Instance();
  if (machine) {
    machine->gameType = SlotMachine::GAME_TYPE::NORMAL;
    machine->ShowModeBoard();
  }
  gameObject().SetActive(false);
  if (machine) SetShown(machine->spinPanel, true);
  // Auto-spin may have been switched here; the coin screen's label and switch must say so.
  if (MainPanel* main = MainPanel::Instance()) main->RefreshBetButtons();
}

void VipMainPanel::AutoButtonAction() {
  SlotMachine::bAuto = !SlotMachine::bAuto;
  WriteAutoState();
}

void VipMainPanel::WriteAutoState() {
  if (ignoreRaceToggle) ignoreRaceToggle->gameObject().SetActive(SlotMachine::bAuto);
  if (autoLabel) autoLabel->text = SlotMachine::bAuto ? "AUTO\nON" : "AUTO\nOFF";
}

void VipMainPanel::IgnoreRaceValueChanged(bool val) { GameProperty::Instance()->SetIgnoreRace(val); }

// The first call builds the tween and later calls replay it. Red is set ahead of that choice
// because the completion callback has turned the label white by the time of a replay.
void VipMainPanel::ShakeTicketLabel() {
  if (!ticketLabel) return;
  ticketLabel->color = engine::Color::Red();
  if (ticketLabelTween.IsActive()) {
    ticketLabelTween.Restart(false);
    return;
  }
  // The callback holds a weak handle instead of the panel or a raw pointer, so a label destroyed
  // before the shake ends is skipped.
  engine::Weak<engine::Label> label(ticketLabel);
  ticketLabelTween = engine::Tween::ShakePosition(ticketLabel->transform(), kShakeSeconds, kShakeStrength,
                                                  kShakeVibrato, kShakeRandomness, false, true)
                         .SetAutoKill(false)
                         .OnComplete([label] {
                           if (label) label->color = engine::Color::White();
                         });
}

// --- life cycle ---

void VipMainPanel::Start() {
  if (ignoreRaceToggle) {
    ignoreRaceToggle->gameObject().SetActive(SlotMachine::bAuto);
    ignoreRaceToggle->SetIsOn(GameProperty::Instance()->GetIgnoreRace());
  }
}

void VipMainPanel::OnEnable() {
  SetShown(centerModeLabel ? &centerModeLabel->gameObject() : nullptr, true);
  RefreshTicket(false);
  // Must come after the chooser has closed: its OnDisable shows this same area, and
  // VipSelectPanel::Enter therefore deactivates itself before activating this panel.
  SetShown(mainSpinPanel, false);
  if (SlotMachine* machine = SlotMachine::Instance()) SetShown(machine->vipSpinPanel, true);

  GameProperty* property = GameProperty::Instance();
  // Both callbacks capture this, so their ids are kept for OnDisable to remove them. Both kinds
  // are watched whatever the mode, since RefreshTicket picks the right stake itself.
  vipHandler_ = property->changeVipAction.Add([this](bool bCount) { RefreshTicket(bCount); });
  vvipHandler_ = property->changeVVipAction.Add([this](bool bCount) { RefreshTicket(bCount); });

  const bool vip = CurrentMode() == SlotMachine::GAME_TYPE::VIP;
  SetCameraColor(vip ? kVipCameraColor : kVVipCameraColor);
  if (centerModeLabel) centerModeLabel->text = vip ? "VIP" : "VVIP";
}

void VipMainPanel::OnDisable() {
  SetShown(mainSpinPanel, true);
  GameProperty* property = GameProperty::Instance();
  property->changeVipAction.Remove(vipHandler_);
  property->changeVVipAction.Remove(vvipHandler_);
  vipHandler_ = vvipHandler_ = 0;
  SetCameraColor(kNormalCameraColor);
}

void VipMainPanel::SetCameraColor(engine::Vec3 rgb) {
  if (mainCamera) mainCamera->backgroundColor = Vantrel::Util::ConvertColor(rgb.x, rgb.y, rgb.z);
}

void VipMainPanel::OnDestroy() {
  // The shake is kept for restarts; it goes with the panel.
  ticketLabelTween.Kill();
}

// Points a cloned panel's references at the clone's own objects. A new scene reference needs a
// line here as well as in InspectorFields.
void VipMainPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(modeLabel);
  map.Remap(ticketLabel);
  map.Remap(autoLabel);
  map.Remap(modeBGImage);
  map.Remap(mainSpinPanel);
  map.Remap(mainCamera);
  map.Remap(ignoreRaceToggle);
  map.Remap(spinButton);
  map.Remap(centerModeLabel);
  ticketLabelTween = {};  // a copy shakes its own label
  // The copied ids belong to the source panel's subscriptions; if kept, the copy's OnDisable could
  // remove the source's callbacks.
  vipHandler_ = vvipHandler_ = 0;
}

void VipMainPanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["modeLabel"] = engine::RefPath(modeLabel);
  out["ticketLabel"] = engine::RefPath(ticketLabel);
  out["autoLabel"] = engine::RefPath(autoLabel);
  out["modeBGImage"] = engine::RefPath(modeBGImage);
  out["mainSpinPanel"] = engine::RefPath(mainSpinPanel);
  out["mainCamera"] = engine::RefPath(mainCamera);
  out["ignoreRaceToggle"] = engine::RefPath(ignoreRaceToggle);
  out["spinButton"] = engine::RefPath(spinButton);
  out["centerModeLabel"] = engine::RefPath(centerModeLabel);
  out["vipBetting"] = vipBetting;
  out["vipvipBetting"] = vipvipBetting;
}
