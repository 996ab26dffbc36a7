/*
 * Computes the easing curves as plain functions of progress, without any state. Progress outside
 * the open range from 0 to 1 is settled before the switch, so the formulas see only values in
 * between.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

float Cube(float x) { return x * x * x; }
}  // namespace

// The negated comparison also sends a NaN to 0.
float Evaluate(Ease ease, float t) {
  // The ends are returned as given so that rounding in the curves never misses an end value.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return (1.0f - std::cos(t * std::numbers::pi_v<float>)) / 2.0f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // Two mirrored halves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return Cube(t);
    case Ease::OutCubic:
      return 1.0f - Cube(1.0f - t);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * Cube(t) : 1.0f - 4.0f * Cube(1.0f - t);
  }
  return t;
}

}  // namespace engine
