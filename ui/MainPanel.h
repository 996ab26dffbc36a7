#pragma once
// The heads-up display of the coin mode: the wallet labels, the bet with its ladder, the spin,
// auto-spin and VIP-slot buttons, the ignore-race switch and the win label. It owns HOLD (bank
// the last spin's win) and the red shake of the bet label when a spin is refused.
//
// The bet is always 8 x 2^k: plus doubles it while the slot machine allows the next bet, minus
// halves it down to 8. The wallet labels follow the store's change callbacks while the panel
// is enabled.

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class GameObject;
class Label;
class Toggle;
}  // namespace engine

class RacePanel;

class MainPanel : public engine::Component {
  ENGINE_COMPONENT(MainPanel)
 public:
  // The one in the scene; set when it is created, null while there is none.
  static MainPanel* Instance();
  // HOLD was pressed for the current win; the slot machine clears it at every spin.
  static bool bClickHod;

  MainPanel();

  // --- wired in the scene ---
  engine::Button* betPlusButton = nullptr;   // doubles the bet
  engine::Button* betMinusButton = nullptr;  // halves the bet
  engine::Button* spinButton = nullptr;      // non-interactable while the reels turn
  engine::Button* vipSlotButton = nullptr;   // opens the mode chooser
  engine::Button* homeButton = nullptr;
  engine::Label* betLabel = nullptr;
  engine::Label* autoLabel = nullptr;
  engine::Label* rewardLabel = nullptr;  // the last spin's win; empty when there is none
  engine::Label* coinLabel = nullptr;    // plain decimal integers: the counting parses them
  engine::Label* vipLabel = nullptr;
  engine::Label* vvipLabel = nullptr;
  engine::Toggle* ignoreRaceToggle = nullptr;    // shown only while auto-spin is on
  engine::GameObject* bottomBetPanel = nullptr;  // the HOLD / RACE area (the slot machine's bettingPanel)
  RacePanel* racePanel = nullptr;
  engine::Tween betLabelTween;  // the bet-label shake, made at the first shake and reused

  // --- bet ladder ---
  void BetPlusAction();
  void BetMinusAction();
  void RefreshBetButtons();  // both buttons, the bet label and the auto label

  // --- wallet labels ---
  void RefreshAllProperty();  // coin, VIP and VVIP labels at once; the plus button
  void RefreshCoin(bool bCounting);
  void RefreshVipTicket(bool bCounting);
  void RefreshVVipTicket(bool bCounting);
  void ShowCountCoin();  // counts the coin label from what it shows to the wallet, 0.5 s

  // --- controls ---
  void IgnoreRaceValueChanged(bool val);
  void AutoButtonAction();
  void HoldButtonAction();  // banks the last spin's win, once per win
  void ShakeBetLabel();     // red shake of the bet label, white again at its end

  // --- life cycle ---
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;  // a win still offered for HOLD or RACE is held, not lost
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void FinishHold();  // after the win label has counted down
  void WriteAutoState();

  // Handler ids of the three wallet callbacks while enabled; 0 when not subscribed.
  engine::Event<bool>::Id coinHandler_ = 0;
  engine::Event<bool>::Id vipHandler_ = 0;
  engine::Event<bool>::Id vvipHandler_ = 0;
};
