#include "engine/core/random.h"

#include <cmath>

namespace engine {

// The draws are made here rather than by the standard distributions, whose algorithms each C++
// library chooses for itself: the desktop game and the browser game (a different library) then
// turn one seed into the same reels. They are the ones the desktop's library uses, so a seed
// gives the numbers it always gave.
namespace {

// The full 128-bit product of two 64-bit numbers, as its high and low halves.
struct Wide {
  std::uint64_t high, low;
};

Wide Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32, bLow = b & 0xffffffffu, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow, highLow = aHigh * bLow, lowHigh = aLow * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffu) + (lowHigh & 0xffffffffu);
  return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xffffffffu)};
}

}  // namespace

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Lemire's multiply-and-shift: the high half of draw * range, drawn again while the low half
  // falls in the few values that would make some results likelier than others.
  const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  Wide product = Multiply(generator_(), range);
  if (product.low < range) {
    const std::uint64_t threshold = (0 - range) % range;
    while (product.low < threshold) product = Multiply(generator_(), range);
  }
  return static_cast<int>(min + static_cast<std::int64_t>(product.high));
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits give every float step of [0, 1] including 1 itself.
  constexpr std::uint32_t kSteps = 1u << 24;
  const auto bits = static_cast<std::uint32_t>(generator_() % (kSteps + 1));
  const float unit = static_cast<float>(bits) / static_cast<float>(kSteps);
  return min + (max - min) * unit;
}

float Random::BelowOne() {
  // One draw over 2^64, kept below 1 where rounding to float reaches it.
  const float unit = static_cast<float>(generator_()) / 18446744073709551616.0f;
  return unit < 1.0f ? unit : std::nextafter(1.0f, 0.0f);
}

Vec3 Random::InsideUnitSphere() {
  // Rejection sampling from the enclosing cube keeps the density uniform.
  const auto coordinate = [this] { return BelowOne() * 2.0f - 1.0f; };
  while (true) {
    Vec3 p;
    p.x = coordinate();
    p.y = coordinate();
    p.z = coordinate();
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace engine
