#pragma once
// The one seedable source of random numbers for the game. Same seed, same sequence, in the
// desktop build and the browser build alike.

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 5489u) : generator_(seed) {}

  void Seed(std::uint64_t seed) { generator_.seed(seed); }

  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  // A point drawn uniformly inside the sphere of radius 1.
  Vec3 InsideUnitSphere();

 private:
  // Uniform float in [0, 1).
  float BelowOne();

  std::mt19937_64 generator_;
};

}  // namespace engine
