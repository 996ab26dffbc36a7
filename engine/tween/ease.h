#pragma once
// Easing curves: how a tween's progress through its time turns into progress of its value.
// Every curve maps 0 to 0 and 1 to 1 exactly, so a tween always ends on its end value.

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,  // the curve of every tween that sets none (sequences and shakes run linear)
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
};

// The curve's value at progress t; t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

}  // namespace engine
