/*
 * Tests shaking at two levels: ShakePosition on a transform inside a running engine, and ShakePath
 * sampled directly by progress from 0 to 1. Randomness comes from a seeded generator, which makes
 * the runs repeatable. The checks bound the swings, compare seeds and require the object to end
 * exactly where it started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/shake_path.h"
#include "engine/tween/tween.h"

namespace {

using engine::Tween;
using engine::Vec3;

float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

// Local positions of a shaken label, one per frame, for a given seed.
std::vector<Vec3> ShakeTrace(std::uint64_t seed) {
  engine::Engine e;
  e.random().Seed(seed);
  auto* label = engine::GameObject::Create("BetLabel");
  label->transform().SetLocalPosition({40, -300, 0});
  Tween::ShakePosition(label->transform(), 0.5f, 50, 10, 90, false, true);
  std::vector<Vec3> trace;
  // 40 frames outlast the 0.5 s shake by 10, so the trace also shows the label resting afterwards.
  for (int frame = 0; frame < 40; ++frame) {
    e.Step();
    trace.push_back(label->transform().localPosition());
  }
  return trace;
}

TEST(ShakePosition, StaysWithinStrengthAndEndsExactlyAtTheStart) {
  const Vec3 start{40, -300, 0};
  const auto trace = ShakeTrace(7);
  float farthest = 0;
  for (const Vec3& p : trace) {
    // The small margin allows for float rounding in adding the offset to the start and subtracting
    // it again.
    EXPECT_LE(Distance(p, start), 50.0f + 1e-3f);
    EXPECT_EQ(p.z, 0.0f);  // shakes in the screen plane
    farthest = std::max(farthest, Distance(p, start));
  }
  EXPECT_GT(farthest, 20.0f);   // it really shook
  EXPECT_EQ(trace[29], start);  // 0.5 s: exactly home, and it stays there
  EXPECT_EQ(trace.back(), start);
}

TEST(ShakePosition, SameSeedShakesTheSameWay) {
  // Each trace builds its own engine, so the seed is the one input that differs between calls.
  EXPECT_EQ(ShakeTrace(11), ShakeTrace(11));
  EXPECT_NE(ShakeTrace(11), ShakeTrace(12));
}

TEST(ShakePosition, RestartMidShakeStillEndsAtTheOriginalStart) {
  engine::Engine e;
  auto* label = engine::GameObject::Create("BetLabel");
  label->transform().SetLocalPosition({5, 5, 0});
  Tween shake = Tween::ShakePosition(label->transform(), 0.5f, 50, 10, 90, false, true).SetAutoKill(false);
  e.RunFor(0.2);
  ASSERT_NE(label->transform().localPosition(), (Vec3{5, 5, 0}));
  // The label is off its start at this point, as asserted above. Taking the current position as a
  // new start would make it drift a little further with each interrupted shake.
  shake.Restart(false);
  e.RunFor(0.5);
  EXPECT_TRUE(shake.IsComplete());
  EXPECT_EQ(label->transform().localPosition(), (Vec3{5, 5, 0}));
}

TEST(ShakePath, FadeOutShrinksTheSwingsTowardsTheEnd) {
  const struct {
    bool fadeOut;
    float earliest;  // least of the largest offsets in the first 30 %
    float latest;    // most of the largest offsets in the last 30 %
  } cases[] = {{true, 30.0f, 12.5f}, {false, 39.0f, 40.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fadeOut ? "fading" : "steady");
    // Both cases get the same seed, so the fading flag is what sets them apart.
    engine::Random random(3);
    const engine::ShakePath path({.duration = 1.0f, .strength = 40, .vibrato = 10, .fadeOut = c.fadeOut}, random);
    float early = 0, late = 0;
    for (int i = 1; i < 30; ++i) early = std::max(early, path.OffsetAt(static_cast<float>(i) / 100.0f).Length());
    // Progress 1 is left out to measure swings still under way. With strength 40, the fading path
    // may reach 12.5 here, while the steady one may use the full 40.
    for (int i = 70; i < 100; ++i) late = std::max(late, path.OffsetAt(static_cast<float>(i) / 100.0f).Length());
    EXPECT_GE(early, c.earliest);
    EXPECT_LE(late, c.latest + 1e-3f);
  }
}

TEST(ShakePath, SnappingKeepsOffsetsInWholeUnits) {
  engine::Random random(5);
  const engine::ShakePath path({.duration = 0.5f, .strength = 50, .snapping = true}, random);
  for (int i = 0; i <= 100; ++i) {
    // Rounding must hold at any progress, so the samples cover both ends and the values between.
    const Vec3 offset = path.OffsetAt(static_cast<float>(i) / 100.0f);
    EXPECT_EQ(offset.x, std::round(offset.x));
    EXPECT_EQ(offset.y, std::round(offset.y));
  }
  EXPECT_EQ(path.OffsetAt(1.0f), (Vec3{}));
}

}  // namespace
