#pragma once
// The moment of a big win: a win of at least BIG_WIN_TIMES the stake, and a race survived to
// its fifth card. A banner over the machine with its title and the amount counted up, the
// fanfare, and, when the coins are paid, a burst of coin icons flying from the machine to the
// wallet (SlotMachine::SpawnFloatingCoin). The banner lets presses through, so HOLD and RACE
// stay in reach, and hides itself after SHOW_SECONDS.
//
// On an object of the screen canvas that stays active; the banner itself is its child.
// Landed icons are removed once the burst is over, so bursts do not pile up on the wallet.

#include <string>

#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

class BigWinBanner : public engine::Component {
  ENGINE_COMPONENT(BigWinBanner)
 public:
  static constexpr int BIG_WIN_TIMES = 10;
  static constexpr int BURST_COINS = 16;
  static constexpr float SHOW_SECONDS = 2.5f;
  static constexpr float SWEEP_SECONDS = 1.0f;  // every icon has landed by then (0.85 s at most)

  // --- wired in the scene ---
  engine::GameObject* banner = nullptr;  // shown while the moment lasts
  engine::Label* titleLabel = nullptr;   // "BIG WIN", "RACE WON"
  engine::Label* amountLabel = nullptr;  // the win, counted up
  engine::Label* prizeLabel = nullptr;   // what else was won ("+1 VIP  +1 VVIP coupons"); may be absent

  static bool IsBig(long long win, long long stake) { return stake > 0 && win >= BIG_WIN_TIMES * stake; }

  // Shows the banner with `title` and `amount` on it, counted up unless `counted` (the win
  // plate counted it already), with `prize` below (empty: none); plays the fanfare.
  void Show(const std::string& title, int amount, const std::string& prize = "", bool counted = false);
  // Coins fly from the machine to the wallet, under the banner so they do not hide it.
  void Burst();
  void HideAction();  // "HideAction" by name, SHOW_SECONDS after Show

  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void SweepLanded();  // "SweepLanded" by name, SWEEP_SECONDS after a burst
};
