#include "ui/MainPanel.h"

#include <string>
#include <string_view>

#include "analytics/GACenter.h"
#include "engine/scene/inspector.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "foundation/Extensions.h"
#include "foundation/GameProperty.h"
#include "race/RacePanel.h"
#include "slot/BigWinBanner.h"
#include "slot/SlotMachine.h"
#include "ui/UIController.h"
#include "ui/VipMainPanel.h"

bool MainPanel::bClickHod = false;

namespace {

engine::Weak<MainPanel> instance;

constexpr int kMinBet = 8;
// The bet shake: seconds, design pixels, shakes over the duration, degrees of randomness.
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 50.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;

// Without a slot machine in the scene the bet can only go down.
bool NextBettingAllowed() {
  SlotMachine* machine = SlotMachine::Instance();
  return machine && machine->bNextBetting();
}

void SetInteractable(engine::Button* button, bool value) {
  if (button) button->interactable = value;
}

void SetShown(engine::GameObject* object, bool value) {
  if (object) object->SetActive(value);
}

void WriteNumber(engine::Label* label, int value, bool bCounting) {
  if (!label) return;
  if (bCounting)
    Vantrel::Extensions::Counting(*label, value);
  else
    label->text = std::to_string(value);
}

}  // namespace

MainPanel* MainPanel::Instance() { return instance.get(); }

MainPanel::MainPanel() {
  RegisterMethod("HoldButtonAction", &MainPanel::HoldButtonAction);
  RegisterMethod("ShowCountCoin", &MainPanel::ShowCountCoin);
  RegisterMethod("ShakeBetLabel", &MainPanel::ShakeBetLabel);
  RegisterMethod("RefreshBetButtons", &MainPanel::RefreshBetButtons);
  RegisterMethod("RefreshAllProperty", &MainPanel::RefreshAllProperty);
}

// --- bet ladder ---

void MainPanel::BetPlusAction() {
  // bNextBetting already checks the doubled bet against the maximum and the coins.
  if (NextBettingAllowed()) GameProperty::Instance()->SetBetting(GameProperty::Instance()->GetBetting() * 2);
  RefreshBetButtons();
}

void MainPanel::BetMinusAction() {
  const int bet = GameProperty::Instance()->GetBetting();
  if (bet > 15) GameProperty::Instance()->SetBetting(bet / 2);
  RefreshBetButtons();
}

void MainPanel::RefreshBetButtons() {
  const int bet = GameProperty::Instance()->GetBetting();
  // At the minimum the plus button stays pressable even when the doubling would be refused.
  SetInteractable(betPlusButton, NextBettingAllowed() || bet == kMinBet);
  SetInteractable(betMinusButton, bet > 15);
  if (betLabel) betLabel->text = "<size=20>BET </size> " + std::to_string(bet);
  WriteAutoState();
}

// --- wallet labels ---

void MainPanel::RefreshAllProperty() {
  GameProperty* property = GameProperty::Instance();
  WriteNumber(coinLabel, property->GetCoin(), false);
  WriteNumber(vipLabel, property->GetVipCoupon(), false);
  WriteNumber(vvipLabel, property->GetVVipCoupon(), false);
  SetInteractable(betPlusButton, NextBettingAllowed() || property->GetBetting() == kMinBet);
}

void MainPanel::RefreshCoin(bool bCounting) { WriteNumber(coinLabel, GameProperty::Instance()->GetCoin(), bCounting); }

void MainPanel::RefreshVipTicket(bool bCounting) {
  WriteNumber(vipLabel, GameProperty::Instance()->GetVipCoupon(), bCounting);
}

void MainPanel::RefreshVVipTicket(bool bCounting) {
  WriteNumber(vvipLabel, GameProperty::Instance()->GetVVipCoupon(), bCounting);
}

// The flying coins land 0.8 s after launch; the label then runs from what it shows to the
// wallet (0.5 s, linear), which is exactly the counting label without a completion.
void MainPanel::ShowCountCoin() {
  if (coinLabel) Vantrel::Extensions::Counting(*coinLabel, GameProperty::Instance()->GetCoin());
}

// --- controls ---

void MainPanel::IgnoreRaceValueChanged(bool val) { GameProperty::Instance()->SetIgnoreRace(val); }

// Only flips the flag: the player's next spin starts the automatic sequence.
void MainPanel::AutoButtonAction() {
  SlotMachine::bAuto = !SlotMachine::bAuto;
  WriteAutoState();
}

void MainPanel::WriteAutoState() {
  if (ignoreRaceToggle) ignoreRaceToggle->gameObject().SetActive(SlotMachine::bAuto);
  if (autoLabel) autoLabel->text = SlotMachine::bAuto ? "AUTO SPIN\nON" : "AUTO SPIN\nOFF";
}

// Closing the game while HOLD / RACE is offered banks the win as HOLD does; the save that
// follows every component's quit keeps it.
void MainPanel::OnApplicationQuit() {
  if (bottomBetPanel && bottomBetPanel->activeSelf() && !bClickHod) HoldButtonAction();
}

void MainPanel::HoldButtonAction() {
  if (bClickHod) return;  // one win is held once
  bClickHod = true;

  SlotMachine* machine = SlotMachine::Instance();
  GameProperty::Instance()->AddCoin(machine ? machine->score : 0, true);
  // The win may still be counting up: it shows whole before it counts down into the wallet,
  // and a big win sends its coins flying there.
  if (rewardLabel) engine::KillTweensOf(rewardLabel, true);
  if (machine && machine->bigWinBanner && BigWinBanner::IsBig(machine->score, machine->betting))
    machine->bigWinBanner->Burst();

  // A matched spin that won nothing shows 0 already: the counting would not move and never
  // complete, so the choice area is closed at once.
  if (!rewardLabel || Vantrel::Extensions::ShownInteger(rewardLabel->text) == 0)
    FinishHold();
  else
    Vantrel::Extensions::Counting(*rewardLabel, 0, [self = engine::Weak<MainPanel>(this)] {
      if (self) self->FinishHold();
    });

  Vantrel::GACenter::Instance()->LogEvent(Vantrel::GACenter::CATEGORY::GAME, "hold_main");
  if (UIController* hub = UIController::Instance()) hub->CheckInappReview();
}

// Back to the spin controls of the current mode; with auto-spin on the next spin starts.
void MainPanel::FinishHold() {
  if (rewardLabel) rewardLabel->text = "";
  SlotMachine* machine = SlotMachine::Instance();
  if (!machine) return;
  SetShown(machine->bettingPanel, false);

  UIController* hub = UIController::Instance();
  VipMainPanel* vipPanel = hub ? hub->vipMainPanel : nullptr;
  const bool normal = machine->gameType == SlotMachine::GAME_TYPE::NORMAL;
  if (!normal && vipPanel && vipPanel->centerModeLabel) vipPanel->centerModeLabel->gameObject().SetActive(true);
  SetShown(machine->spinPanel, normal);
  SetShown(machine->vipSpinPanel, !normal);

  if (SlotMachine::bAuto) {
    machine->DoRoulette();
    return;
  }
  // A win held automatically left these disabled; auto-spin was switched off meanwhile.
  SetInteractable(spinButton, true);
  SetInteractable(vipSlotButton, true);
  SetInteractable(homeButton, true);
  if (vipPanel) SetInteractable(vipPanel->spinButton, true);
}

void MainPanel::ShakeBetLabel() {
  if (!betLabel) return;
  betLabel->color = engine::Color::Red();
  if (betLabelTween.IsActive()) {
    betLabelTween.Restart(false);
    return;
  }
  engine::Label* label = betLabel;
  betLabelTween = engine::Tween::ShakePosition(betLabel->transform(), kShakeSeconds, kShakeStrength, kShakeVibrato,
                                               kShakeRandomness, false, true)
                      .SetAutoKill(false)
                      .OnComplete([label] { label->color = engine::Color::White(); });
}

// --- life cycle ---

void MainPanel::Awake() { instance = this; }

void MainPanel::Start() {
  RefreshBetButtons();
  RefreshAllProperty();
  if (ignoreRaceToggle) {
    ignoreRaceToggle->gameObject().SetActive(SlotMachine::bAuto);
    ignoreRaceToggle->SetIsOn(GameProperty::Instance()->GetIgnoreRace());
  }
  WriteNumber(coinLabel, GameProperty::Instance()->GetCoin(), false);
}

void MainPanel::OnEnable() {
  GameProperty* property = GameProperty::Instance();
  coinHandler_ = property->changeCoinActions.Add([this](bool bCounting) { RefreshCoin(bCounting); });
  vipHandler_ = property->changeVipAction.Add([this](bool bCounting) { RefreshVipTicket(bCounting); });
  vvipHandler_ = property->changeVVipAction.Add([this](bool bCounting) { RefreshVVipTicket(bCounting); });
}

void MainPanel::OnDisable() {
  GameProperty* property = GameProperty::Instance();
  property->changeCoinActions.Remove(coinHandler_);
  property->changeVipAction.Remove(vipHandler_);
  property->changeVVipAction.Remove(vvipHandler_);
  coinHandler_ = vipHandler_ = vvipHandler_ = 0;
}

void MainPanel::OnDestroy() {
  // The shake is kept for restarts; it goes with the panel.
  betLabelTween.Kill();
  if (instance.get() == this) instance.Reset();
}

void MainPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(betPlusButton);
  map.Remap(betMinusButton);
  map.Remap(spinButton);
  map.Remap(vipSlotButton);
  map.Remap(homeButton);
  map.Remap(betLabel);
  map.Remap(autoLabel);
  map.Remap(rewardLabel);
  map.Remap(coinLabel);
  map.Remap(vipLabel);
  map.Remap(vvipLabel);
  map.Remap(ignoreRaceToggle);
  map.Remap(bottomBetPanel);
  map.Remap(racePanel);
  betLabelTween = {};  // a copy shakes its own label
}

void MainPanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["betPlusButton"] = engine::RefPath(betPlusButton);
  out["betMinusButton"] = engine::RefPath(betMinusButton);
  out["spinButton"] = engine::RefPath(spinButton);
  out["vipSlotButton"] = engine::RefPath(vipSlotButton);
  out["homeButton"] = engine::RefPath(homeButton);
  out["betLabel"] = engine::RefPath(betLabel);
  out["autoLabel"] = engine::RefPath(autoLabel);
  out["rewardLabel"] = engine::RefPath(rewardLabel);
  out["coinLabel"] = engine::RefPath(coinLabel);
  out["vipLabel"] = engine::RefPath(vipLabel);
  out["vvipLabel"] = engine::RefPath(vvipLabel);
  out["ignoreRaceToggle"] = engine::RefPath(ignoreRaceToggle);
  out["bottomBetPanel"] = engine::RefPath(bottomBetPanel);
  out["racePanel"] = engine::RefPath(racePanel);
  out["bClickHod"] = bClickHod;
}
