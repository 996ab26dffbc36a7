#pragma once
// Blending of the value types a tween can carry. Each blend gives `to` exactly at t = 1, so a
// tween ends on its end value; integers round to the nearest whole number (halves away from 0).

#include <cmath>
#include <concepts>

#include "engine/core/math.h"

namespace engine {

inline float LerpValue(float from, float to, float t) { return std::lerp(from, to, t); }

inline int LerpValue(int from, int to, float t) {
  return static_cast<int>(std::lround(std::lerp(static_cast<double>(from), static_cast<double>(to), double{t})));
}

inline Vec2 LerpValue(Vec2 from, Vec2 to, float t) { return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)}; }

inline Vec3 LerpValue(Vec3 from, Vec3 to, float t) {
  return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t), std::lerp(from.z, to.z, t)};
}

inline Color LerpValue(Color from, Color to, float t) {
  return {std::lerp(from.r, to.r, t), std::lerp(from.g, to.g, t), std::lerp(from.b, to.b, t),
          std::lerp(from.a, to.a, t)};
}

// A type a value tween can carry: int, float, Vec2, Vec3 or Color.
template <typename T>
concept TweenValue = requires(T value, float t) {
  { LerpValue(value, value, t) } -> std::same_as<T>;
};

}  // namespace engine
