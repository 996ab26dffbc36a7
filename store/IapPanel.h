#pragma once
// The shop: one IapCell per product and per free charge, and the day's free-charge counters.
// Opened, it hides the banner, starts a new free-charge day when the local date (on the
// server's clock) has changed since the last reset, and writes the used counts (2/5). A kind
// used up turns its labels red, hides its ad mark and counts down to the next local midnight
// ("03:07:09\nremain", once a second), when the day is reset. Closed, it stops the countdown
// and shows the banner again (unless remove-ads is owned).

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "ui/BackButtonSupportBehaviour.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

class IapPanel : public BackButtonSupportBehaviour {
  ENGINE_COMPONENT(IapPanel)
 public:
  static constexpr engine::Color kUsedUp{1, 0.23f, 0.19f, 1};  // labels of a used-up kind

  engine::Label* adsCoinTimeLabel = nullptr;  // "FREE", or the countdown while used up
  engine::Label* adsVipTimeLabel = nullptr;
  engine::Label* adsVVipTimeLabel = nullptr;
  engine::Label* adsCoinCountLabel = nullptr;  // used / limit, "2/5"
  engine::Label* adsVipCountLabel = nullptr;
  engine::Label* adsVVipCountLabel = nullptr;
  engine::GameObject* adsCoinPlayGO = nullptr;  // the "watch an ad" mark, while charges are left
  engine::GameObject* adsVipPlayGO = nullptr;
  engine::GameObject* adsVVipPlayGO = nullptr;
  engine::RoutineId adsCountdown = 0;  // the running countdown; 0: none

  void ResetAdsLogic();     // a new free-charge day
  void RefreshAdsLabels();  // the counts, and the countdown when a kind is used up

  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  engine::Routine co_adsTime();
};
