#include "engine/core/random.h"

namespace engine {

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
  return dist(generator_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits give every float step of [0, 1] including 1 itself.
  constexpr std::uint32_t kSteps = 1u << 24;
  const auto bits = static_cast<std::uint32_t>(generator_() % (kSteps + 1));
  const float unit = static_cast<float>(bits) / static_cast<float>(kSteps);
  return min + (max - min) * unit;
}

Vec3 Random::InsideUnitSphere() {
  // Rejection sampling from the enclosing cube keeps the density uniform.
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  while (true) {
    Vec3 p{dist(generator_), dist(generator_), dist(generator_)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace engine
