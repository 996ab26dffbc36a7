/*
 * Drives the banner and the coin burst as two independent sequences, each ended by a delayed call.
 * Show fills the labels, pops the banner in and schedules its hiding; Burst has the slot machine
 * spawn icons and schedules their removal. Calling either again restarts its own delay. Both
 * delayed calls go by name, so Awake must have registered them first.
 */
#include "slot/BigWinBanner.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "foundation/Extensions.h"
#include "slot/FlotingCoin.h"
#include "slot/SlotMachine.h"
#include "slot/SlotRoulette.h"
#include "slot/SoundManager.h"

namespace {
constexpr float kPopSeconds = 0.3f;
constexpr float kPopFrom = 0.6f;  // the banner grows from this scale into place
}  // namespace

void BigWinBanner::Awake() {
  RegisterMethod("HideAction", &BigWinBanner::HideAction);
  RegisterMethod("SweepLanded", &BigWinBanner::SweepLanded);
}

// Without a banner nothing happens, not even the fanfare; each label is optional by itself.
void BigWinBanner::Show(const std::string& title, int amount, const std::string& prize, bool counted) {
  if (!banner) return;
  banner->SetActive(true);
  gameObject().SetAsLastSibling();  // over everything of the screen, the race too
  if (titleLabel) titleLabel->text = title;
  if (prizeLabel) {
    prizeLabel->text = prize;
    prizeLabel->gameObject().SetActive(!prize.empty());
  }
  if (amountLabel) {
    amountLabel->text = std::to_string(counted ? amount : 0);
    if (!counted) Vantrel::Extensions::Counting(*amountLabel, amount);
  }
  engine::Transform& t = banner->transform();
  // A second Show within kPopSeconds would otherwise leave two tweens writing the same scale.
  engine::KillTweensOf(&t);
  t.SetLocalScale({kPopFrom, kPopFrom, 1});
  engine::Tween::Scale(t, {1, 1, 1}, kPopSeconds).SetEase(engine::Ease::OutCubic);
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(sound->bigWinClip);
  // Drops the hide still pending from an earlier Show: one made 2 s before would close this banner
  // after 0.5 s.
  CancelInvoke("HideAction");
  Invoke("HideAction", SHOW_SECONDS);
}

void BigWinBanner::Burst() {
  SlotMachine* machine = SlotMachine::Instance();
  if (!machine) return;
  // From the centre cell, the middle of the machine.
  const SlotRoulette* centre = machine->slotRoulettes[SlotMachine::kCellCount / 2];
  const engine::Vec3 start = centre ? centre->transform().position() : machine->transform().position();
  machine->SpawnFloatingCoin(BURST_COINS, start, SlotMachine::GAME_TYPE::NORMAL);
  gameObject().SetAsLastSibling();  // the icons were added last: the banner goes back on top
  // Bursts at 0 and 0.6 s are swept together at 1.6 s; a sweep at 1.0 s would catch the later
  // icons in flight.
  CancelInvoke("SweepLanded");
  Invoke("SweepLanded", SWEEP_SECONDS);
}

void BigWinBanner::HideAction() {
  if (banner) banner->SetActive(false);
}

// The icons stay where they land; the burst's are gone once the wallet has them.
void BigWinBanner::SweepLanded() {
  SlotMachine* machine = SlotMachine::Instance();
  if (!machine || !machine->mainCanvas) return;
  // The coin template is left out, so it survives the sweep if it sits under the canvas.
  std::vector<engine::GameObject*> landed;
  for (FlotingCoin* coin : machine->mainCanvas->GetComponentsInChildren<FlotingCoin>())
    if (&coin->gameObject() != machine->coinIconTemplate) landed.push_back(&coin->gameObject());
  for (engine::GameObject* icon : landed) engine::Destroy(icon);
}

// A reference field added to the class needs its line here too, or a clone keeps pointing at the
// source's object.
void BigWinBanner::RemapReferences(const engine::CloneMap& map) {
  map.Remap(banner);
  map.Remap(titleLabel);
  map.Remap(amountLabel);
  map.Remap(prizeLabel);
}

void BigWinBanner::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["banner"] = engine::RefPath(banner);
  out["titleLabel"] = engine::RefPath(titleLabel);
  out["amountLabel"] = engine::RefPath(amountLabel);
  out["prizeLabel"] = engine::RefPath(prizeLabel);
}
