/*
 * Drives tween sequences through a real engine and checks when their steps run, from frame numbers
 * logged by callbacks and from floats or transforms the steps write. Sequences are built by
 * chaining calls, then advanced with Step for one frame of a chosen length or RunFor for many
 * regular frames. The later tests cover restarting, refused nesting, killing by target and easing
 * the timeline. The engine is created first in each test, because sequences are made without being
 * handed one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_sequence.h"

namespace {

using engine::Ease;
using engine::Tween;

// Linear keeps expected values simple: 0.1 s into a 0.5 s ramp reads 20. The float is captured by
// reference, so it must outlive the tween's last update.
Tween Ramp(float& value, float seconds) {
  return Tween::To(0.0f, 100.0f, seconds, [&value](float v) { value = v; }).SetEase(Ease::Linear);
}

TEST(Sequence, StepsRunInOrderWithIntervalAndCallback) {
  engine::Engine e;
  std::vector<std::string> events;
  // The label is copied into the returned callback because the parameter is gone by the time the
  // callback runs; the frame number is read at that moment.
  auto mark = [&](std::string what) {
    return [&events, &e, what] { events.push_back(what + "@" + std::to_string(e.clock().frameCount())); };
  };
  float a = 0.0f, b = 0.0f;
  engine::Sequence()
      .Append(Ramp(a, 0.5f).OnComplete(mark("a")))
      .AppendInterval(0.25f)
      .AppendCallback(mark("call"))
      .Append(Ramp(b, 0.5f).OnComplete(mark("b")))
      .OnComplete(mark("sequence"));
  // 0.7 s is 42 frames, inside the interval that lasts from frame 30 to 45.
  e.RunFor(0.7);
  EXPECT_EQ(b, 0.0f);  // the interval holds the second step back
  e.RunFor(1.0);
  // 60 frames a second: a ends at frame 30, the callback at 45, b and the sequence at 75.
  EXPECT_EQ(events, (std::vector<std::string>{"a@30", "call@45", "b@75", "sequence@75"}));
  EXPECT_EQ(a, 100.0f);
  EXPECT_EQ(b, 100.0f);
}

TEST(Sequence, AFinishedStepHandsItsLeftoverTimeToTheNext) {
  engine::Engine e;
  float a = 0.0f, b = 0.0f;
  engine::Sequence().Append(Ramp(a, 0.5f)).Append(Ramp(b, 0.5f));
  e.Step(0.3f);
  e.Step(0.3f);
  EXPECT_EQ(a, 100.0f);
  // The two frames add up to 0.6 s and the first step takes 0.5 s of it. Dropping the remainder
  // would leave b at 0 here and make long sequences lag.
  EXPECT_NEAR(b, 20.0f, 1e-3f);  // 0.1 s into the second step
  e.Step(0.3f);
  EXPECT_NEAR(b, 80.0f, 1e-3f);
}

TEST(Sequence, OneLongFrameRunsEveryStepItCovers) {
  engine::Engine e;
  std::vector<std::string> events;
  float a = 0.0f, b = 0.0f;
  engine::Sequence()
      .Append(Ramp(a, 0.2f).OnComplete([&] { events.push_back("a"); }))
      .AppendCallback([&] { events.push_back("call"); })
      .Append(Ramp(b, 0.2f).OnComplete([&] { events.push_back("b"); }))
      .OnComplete([&] { events.push_back("sequence"); });
  // The whole timeline is 0.4 s, so a single update has to pass all of it and still fire the
  // callbacks in timeline order.
  e.Step(5.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "call", "b", "sequence"}));
}

TEST(Sequence, JoinAndInsertPlaceStepsSideBySide) {
  engine::Engine e;
  float a = 0.0f, joined = 0.0f, inserted = 0.0f;
  engine::TweenSequence s = engine::Sequence();
  // Join starts together with the step appended last, at 0 s; Insert takes a time on the timeline.
  // The inserted ramp spans 0.25 to 0.75 s, so the total stays 1 s and at 0.5 s it is halfway.
  s.Append(Ramp(a, 1.0f)).Join(Ramp(joined, 0.5f)).Insert(0.25f, Ramp(inserted, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  e.Step(0.5f);
  EXPECT_NEAR(a, 50.0f, 1e-3f);
  EXPECT_EQ(joined, 100.0f);
  EXPECT_NEAR(inserted, 50.0f, 1e-3f);
}

TEST(Sequence, NextStepStartsWhereThePreviousMoveLeftTheObject) {
  engine::Engine e;
  auto* card = engine::GameObject::Create("Card");
  engine::Sequence()
      .Append(Tween::LocalMoveX(card->transform(), 100.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveY(card->transform(), 50.0f, 0.5f).SetEase(Ease::Linear));
  // The first move ends at 0.5 s, leaving 0.25 s, half of the second. x must stay at 100 even
  // though the second step was made while x was still 0.
  e.Step(0.75f);
  EXPECT_EQ(card->transform().localPosition().x, 100.0f);
  EXPECT_NEAR(card->transform().localPosition().y, 25.0f, 1e-3f);
}

TEST(Sequence, KeptSequenceRestartsFromTheBeginningOnRealTime) {
  // A toast: rise over 1 s, wait 1 s, hide; replayed on every message, also while the game
  // clock is stopped.
  engine::Engine e;
  e.clock().timeScale = 0.0f;
  auto* parent = engine::GameObject::Create("Toast");
  bool shown = true;
  parent->transform().SetLocalPosition({0, 0, 0});
  engine::TweenSequence toast = engine::Sequence()
                                    .Append(Tween::LocalMoveY(parent->transform(), 100.0f, 1.0f))
                                    .AppendInterval(1.0f)
                                    .AppendCallback([&] { shown = false; })
                                    .SetUnscaledTime()
                                    .SetAutoKill(false);
  e.RunFor(2.0);
  EXPECT_EQ(parent->transform().localPosition().y, 100.0f);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(toast.IsComplete());

  shown = true;
  toast.Restart();
  // Restart puts the start position back at once, without waiting for an update.
  EXPECT_EQ(parent->transform().localPosition().y, 0.0f);
  e.RunFor(0.5);
  EXPECT_GT(parent->transform().localPosition().y, 50.0f);  // the default curve starts fast
  EXPECT_LT(parent->transform().localPosition().y, 100.0f);
  // This makes 1.9 s since the restart, just short of the callback at 2 s; the next 0.2 s passes
  // it.
  e.RunFor(1.4);
  EXPECT_TRUE(shown);
  e.RunFor(0.2);
  EXPECT_FALSE(shown);
}

TEST(Sequence, RefusesATweenThatIsAlreadyRunningOrInASequence) {
  engine::Engine e;
  e.log().StartCapture();
  float a = 0.0f, b = 0.0f;
  Tween running = Ramp(a, 1.0f);
  e.Step(0.25f);
  Tween nested = Ramp(b, 1.0f);
  engine::TweenSequence first = engine::Sequence().Append(nested);
  // Two refusals happen here: one tween has already run and the other belongs to first. Appending
  // first itself is accepted, so second lasts 1 s; the third refusal is the cycle below.
  engine::TweenSequence second = engine::Sequence().Append(running).Append(nested).Append(first);
  first.Append(second);  // would hold itself
  EXPECT_EQ(e.log().Captured().size(), 3u);
  EXPECT_TRUE(e.log().ContainsText("tween sequence: Append refused"));

  e.Step(0.25f);
  EXPECT_NEAR(a, 50.0f, 1e-3f);  // the refused tween runs on by itself
  EXPECT_NEAR(b, 25.0f, 1e-3f);  // the nested one runs once, in its own sequence
  EXPECT_FLOAT_EQ(second.Duration(), 1.0f);
}

TEST(Sequence, KillingATargetKillsTheSequenceThatMovesIt) {
  engine::Engine e;
  auto* card = engine::GameObject::Create("Card");
  bool called = false;
  engine::TweenSequence s =
      engine::Sequence().Append(Tween::Scale(card->transform(), 2.0f, 1.0f)).AppendCallback([&] { called = true; });
  e.Step(0.5f);
  // The target belongs to the nested scale tween, yet the sequence goes as a whole and counts
  // once.
  EXPECT_EQ(engine::KillTweensOf(&card->transform()), 1);
  e.Step(1.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(called);
}

TEST(Sequence, EaseBendsTheWholeTimeline) {
  engine::Engine e;
  float a = 0.0f, b = 0.0f;
  engine::Sequence().Append(Ramp(a, 0.5f)).Append(Ramp(b, 0.5f)).SetEase(Ease::InQuad);
  e.Step(0.5f);  // timeline at 0.5^2 = 0.25 of 1 s
  // 0.25 s on the bent timeline is half of the first 0.5 s step; the second has not begun.
  EXPECT_NEAR(a, 50.0f, 1e-3f);
  EXPECT_EQ(b, 0.0f);
}

}  // namespace
