/*
 * Lays out a random zigzag of points around zero, then reads it back as an offset for a given
 * progress. The random draws happen in the constructor, so OffsetAt only blends stored neighbours
 * and repeats its answer for the same t.
 */
#include "engine/tween/shake_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"

namespace engine {

namespace {
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

Vec3 Snapped(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
}  // namespace

ShakePath::ShakePath(const ShakeOptions& options, Random& random) : snapping_(options.snapping) {
  // At least one swing out and back, whatever the duration.
  const int segments = std::max(2, static_cast<int>(std::lround(options.vibrato * options.duration)));
  const float strength = std::abs(options.strength);
  const float randomness = std::clamp(options.randomness, 0.0f, 180.0f);
  points_.reserve(static_cast<std::size_t>(segments) + 1);
  points_.push_back({});
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 1; i < segments; ++i) {
    // With 5 segments the inner points 1 to 4 reach 0.8, 0.6, 0.4 and 0.2 of the strength.
    const float fade = options.fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
    // Each swing heads back across the start, turned by up to `randomness` degrees.
    if (i > 1) angle += 180.0f + random.Range(-randomness, randomness);
    const float radians = angle * kRadiansPerDegree;
    points_.push_back({std::cos(radians) * strength * fade, std::sin(radians) * strength * fade, 0.0f});
  }
  points_.push_back({});
}

Vec3 ShakePath::OffsetAt(float t) const {
  // Testing !(t > 0) instead of t <= 0 also catches NaN, which must not reach the integer cast
  // below.
  if (points_.size() < 2 || !(t > 0.0f) || t >= 1.0f) return {};
  const float scaled = t * static_cast<float>(points_.size() - 1);
  // The cap keeps index + 1 inside the row should rounding lift `scaled` to the last index. With 6
  // points, t = 0.5 gives 2.5: halfway from point 2 to point 3.
  const auto index = std::min(static_cast<std::size_t>(scaled), points_.size() - 2);
  const Vec3 offset = Vec3::Lerp(points_[index], points_[index + 1], scaled - static_cast<float>(index));
  return snapping_ ? Snapped(offset) : offset;
}

}  // namespace engine
