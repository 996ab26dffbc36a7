#pragma once
// One flying icon: after a short random wait it bursts away from where it was placed, then
// falls into its target. It stays where it lands.

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class FlotingCoin : public engine::Component {
  ENGINE_COMPONENT(FlotingCoin)
 public:
  static constexpr float kMaxStartDelay = 0.15f;  // seconds, drawn uniformly from 0
  static constexpr float kBurstRadius = 100;      // design pixels (1 world unit)
  static constexpr float kBurstSeconds = 0.2f;    // out-sine
  static constexpr float kFallSeconds = 0.5f;     // in-cubic

  // Starts the flight to the world position `end`.
  void MoveToTarget(engine::Vec3 end);

 private:
  engine::Routine Fly(engine::Vec3 end);
};
