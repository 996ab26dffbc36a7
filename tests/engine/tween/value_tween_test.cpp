/*
 * Tests tweens that pass plain numbers to a setter rather than moving an object: integers, floats
 * and a start read through a getter. Recorded values show how numbers are rounded, when updates
 * stop and that the end value is exact. Frames are 1/60 s unless a test passes Step a length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/tween/tween.h"

namespace {

using engine::Ease;
using engine::Tween;

TEST(ValueTween, IntegerCountRisesRoundedAndEndsExactlyOnTime) {
  engine::Engine e;
  std::vector<int> shown;
  int completions = 0;
  Tween::To(100, 250, 0.5f, [&](int v) { shown.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
    ++completions;
  });

  // One frame short of the 30 that make up 0.5 s, so completion must not have fired yet.
  e.RunFrames(29);
  EXPECT_EQ(completions, 0);
  ASSERT_EQ(shown.size(), 29u);
  // Frame 1 is 1/30 of the way: 105 exactly; frame 4 is 2/15 of the way: 120.
  EXPECT_EQ(shown[0], 105);
  EXPECT_EQ(shown[3], 120);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);

  e.Step();
  EXPECT_EQ(shown.back(), 250);
  EXPECT_EQ(completions, 1);
  e.RunFrames(5);
  EXPECT_EQ(shown.size(), 30u);  // finished: no more updates
  EXPECT_EQ(completions, 1);
}

TEST(ValueTween, IntegerValuesRoundToNearestInsteadOfTruncating) {
  engine::Engine e;
  int value = -1;
  Tween::To(0, 10, 1.0f, [&](int v) { value = v; }).SetEase(Ease::Linear);
  e.RunFrames(4);  // 4/60 of 10 = 0.67
  EXPECT_EQ(value, 1);
  e.RunFrames(5);  // 9/60 of 10 = 1.5, half rounds up
  EXPECT_EQ(value, 2);

  int down = 0;
  Tween::To(0, -10, 1.0f, [&](int v) { down = v; }).SetEase(Ease::Linear);
  // -0.67 rounds to -1; cutting off the fraction would give 0.
  e.RunFrames(4);
  EXPECT_EQ(down, -1);
}

TEST(ValueTween, FloatUsesTheDefaultCurveAndEndsExactly) {
  engine::Engine e;
  float value = 0.0f;
  Tween::To(0.1f, 0.7f, 1.0f, [&](float v) { value = v; });
  e.RunFor(0.5);
  // OutQuad at half time is 1 - 0.5^2 = 0.75, which gives 0.55.
  EXPECT_NEAR(value, 0.1f + 0.6f * 0.75f, 1e-4f);  // OutQuad at half time
  e.RunFor(0.5);
  EXPECT_EQ(value, 0.7f);
}

TEST(ValueTween, GetterIsReadWhenTheTweenBeginsNotWhenItIsMade) {
  engine::Engine e;
  float x = 0.0f;
  // With the start read at the first update, halfway from 4 to 10 is 7; reading it here would give
  // 5.
  Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).SetEase(Ease::Linear);
  x = 4.0f;  // moved after the tween was made, before its first update
  e.Step(0.5f);
  EXPECT_FLOAT_EQ(x, 7.0f);
  e.Step(0.5f);
  EXPECT_EQ(x, 10.0f);
}

TEST(ValueTween, ZeroDurationEndsAtTheNextUpdate) {
  engine::Engine e;
  int value = 0;
  bool done = false;
  Tween::To(0, 5, 0.0f, [&](int v) { value = v; }).OnComplete([&] { done = true; });
  EXPECT_EQ(value, 0);  // nothing happens before the tween phase
  // One frame both writes the end value and completes the tween.
  e.Step();
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(done);
}

}  // namespace
