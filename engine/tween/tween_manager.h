#pragma once
// Runs every live tween once a frame.
// FIXME: placeholder until the tween library lands.

namespace engine {

class TweenManager {
 public:
  void Update(float deltaTime, float unscaledDeltaTime);
  void KillAll();
};

}  // namespace engine
