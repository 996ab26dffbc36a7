/*
 * Moves scaled and real time on together, one frame per call; a negative step counts as zero.
 */
#include "engine/core/clock.h"

namespace engine {

void Clock::Step(float unscaledSeconds) {
  if (unscaledSeconds < 0) unscaledSeconds = 0;
  unscaledDeltaTime_ = unscaledSeconds;
  deltaTime_ = unscaledSeconds * timeScale;
  unscaledTime_ += unscaledSeconds;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace engine
