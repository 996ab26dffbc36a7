#pragma once
// The one clock of the game. Seconds everywhere, as float. The app steps it from the real
// frame loop; tests and headless runs step it by hand (1/60 s a frame), so a run repeats exactly.

#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  // Advances one frame of `unscaledSeconds` real seconds; scaled time moves by timeScale times that.
  void Step(float unscaledSeconds);

  float deltaTime() const { return deltaTime_; }                  // scaled seconds of this frame
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }  // real seconds of this frame
  double time() const { return time_; }                           // scaled seconds since start
  double unscaledTime() const { return unscaledTime_; }           // real seconds since start
  double realtimeSinceStartup() const { return unscaledTime_; }   // same clock; the game's name for it
  std::int64_t frameCount() const { return frameCount_; }

  float timeScale = 1.0f;  // 0 pauses scaled time; unscaled time goes on

 private:
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  std::int64_t frameCount_ = 0;
};

}  // namespace engine
