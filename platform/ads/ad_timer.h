#pragma once
// Delays of the desktop ad service (an ad that takes a second to load) on the engine's
// unscaled clock, so a headless run plays them on its stepped clock and a paused game does
// not hold them. Lives on a hidden root object "AdsStandIn" that survives scene loads.

#include <functional>
#include <vector>

#include "engine/scene/component.h"

namespace platform {

class AdTimer : public engine::Component {
  ENGINE_COMPONENT(AdTimer)
 public:
  // Runs `action` on the main thread once `seconds` of real time have passed.
  static void After(float seconds, std::function<void()> action);

  void Update() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  struct Due {
    double at = 0;
    std::function<void()> action;
  };
  std::vector<Due> due_;
};

}  // namespace platform
