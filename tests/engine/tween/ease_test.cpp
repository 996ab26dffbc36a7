/*
 * Checks the easing curves as plain functions of progress: exact values at both ends, known values
 * in between, and no dip on the way up. The end and rise tests loop over kAllEases, so a curve
 * missing from that table escapes them unnoticed.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Ease;

constexpr Ease kAllEases[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                              Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic};

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_EQ(engine::Evaluate(ease, 0.0f), 0.0f);
    // Compared without tolerance: a curve that came out at 0.9999999 here would leave a finished
    // tween just short of its target.
    EXPECT_EQ(engine::Evaluate(ease, 1.0f), 1.0f);
    // Progress outside the tween is clamped, never extrapolated.
    EXPECT_EQ(engine::Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(engine::Evaluate(ease, 1.5f), 1.0f);
  }
}

TEST(Ease, MidValues) {
  const struct {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
    // The in-out cubic rows follow from 4t^3 in the first half: 4 * 0.25^3 = 0.0625, mirrored at
    // 0.75 to 1 - 0.0625 = 0.9375.
    EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-6f);
  }
}

TEST(Ease, EveryCurveRisesSteadily) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    float previous = 0.0f;
    for (int i = 1; i <= 100; ++i) {
      const float value = engine::Evaluate(ease, static_cast<float>(i) / 100.0f);
      // Equal neighbours pass, since close samples may round to the same float.
      EXPECT_GE(value, previous);
      previous = value;
    }
  }
}

}  // namespace
