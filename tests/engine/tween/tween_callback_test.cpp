// Callbacks that create, kill, restart or complete tweens while the manager is updating.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_sequence.h"

namespace {

using engine::Ease;
using engine::Tween;

// The caller's float is written through a reference, so it has to stay alive while the tween can
// still update.
Tween Ramp(float& value, float seconds) {
  return Tween::To(0.0f, 100.0f, seconds, [&value](float v) { value = v; }).SetEase(Ease::Linear);
}

TEST(TweenCallbacks, ATweenKilledFromItsOwnUpdateStopsThere) {
  engine::Engine e;
  float value = 0.0f;
  int updates = 0;
  bool completed = false;
  Tween t = Ramp(value, 1.0f);
  t.OnUpdate([&] {
     // The callback reaches the tween through the local handle by reference, so t must stay in
     // scope while the engine runs.
     if (++updates == 2) t.Kill();
   }).OnComplete([&] { completed = true; });
  e.RunFor(2.0);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST(TweenCallbacks, RestartFromOnCompleteLoopsTheTween) {
  engine::Engine e;
  float value = 0.0f;
  int completions = 0;
  Tween t = Ramp(value, 0.5f);  // auto-kill stays on: the restart in the callback wins
  t.OnComplete([&] {
    // Three runs of 0.5 s take 1.5 s of the 2 s. After the third there is no restart, so auto-kill
    // removes the tween.
    if (++completions < 3) t.Restart();
  });
  e.RunFor(2.0);
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(value, 100.0f);
}

TEST(TweenCallbacks, ATweenMadeInACallbackBeginsAtTheNextUpdate) {
  engine::Engine e;
  float first = 0.0f, second = -1.0f;
  Ramp(first, 0.1f).OnComplete([&] { Ramp(second, 0.1f); });
  e.Step(0.1f);
  EXPECT_EQ(first, 100.0f);
  // Still untouched: a tween added during an update waits for the next one, even though its
  // creator ran in this frame.
  EXPECT_EQ(second, -1.0f);
  e.Step(0.05f);
  EXPECT_NEAR(second, 50.0f, 1e-3f);
}

TEST(TweenCallbacks, ACallbackMayKillTweensStillWaitingInTheSameUpdate) {
  engine::Engine e;
  float a = 0.0f, b = 0.0f;
  // Declared empty so the first tween's callback can refer to it before it exists. It is filled
  // second, because the test relies on the first tween being updated earlier.
  Tween later;
  Ramp(a, 0.5f).OnUpdate([&] { later.Kill(); });
  later = Ramp(b, 0.5f);
  e.Step(0.25f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_FALSE(later.IsActive());
}

TEST(TweenCallbacks, KillAllFromACallbackIsSafe) {
  engine::Engine e;
  float a = 0.0f, b = 0.0f;
  Ramp(a, 0.5f).OnUpdate([&] { e.tweens().KillAll(); });
  Ramp(b, 0.5f);
  e.RunFor(1.0);
  // The second ramp is killed before its first update, so nothing is ever written to b.
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(e.tweens().Count(), 0u);
}

TEST(TweenCallbacks, ACallbackMayReplaceItselfWhileRunning) {
  engine::Engine e;
  float value = 0.0f;
  std::vector<int> calls;
  Tween t = Ramp(value, 1.0f);
  t.OnUpdate([&] {
    calls.push_back(1);
    // This replaces the callable that is executing right now, which must stay alive until it
    // returns. The new one takes over from the next frame, hence 1, 2, 2.
    t.OnUpdate([&] { calls.push_back(2); });
  });
  e.RunFrames(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(TweenCallbacks, CompleteFromItsOwnUpdateFinishesOnce) {
  engine::Engine e;
  float value = 0.0f;
  int updates = 0, completions = 0;
  Tween t = Ramp(value, 1.0f);
  t.OnUpdate([&] {
     ++updates;
     // Complete writes the end value and runs this callback again. The nested call must do
     // nothing, or it would recurse without end.
     t.Complete();  // asks again from the update that Complete itself runs
   }).OnComplete([&] { ++completions; });
  e.Step();
  EXPECT_EQ(value, 100.0f);
  EXPECT_EQ(updates, 2);  // the frame's update, then the one at the end
  EXPECT_EQ(completions, 1);
}

TEST(TweenCallbacks, AKilledTweenLetsGoOfWhatItsCallbacksHold) {
  engine::Engine e;
  float value = 0.0f;
  auto held = std::make_shared<int>(0);
  Tween t = Ramp(value, 1.0f);
  t.OnComplete([t, held] {});  // holds its own handle: a cycle until the tween dies
  std::weak_ptr<int> watch = held;
  // From here the callback holds the last owning reference, so the watch expires only when the
  // callback itself is destroyed. The handle t is still in scope, so that cannot be what frees it.
  held.reset();
  e.RunFor(1.1);
  EXPECT_TRUE(watch.expired());
}

TEST(TweenCallbacks, CompleteFromInsideASequenceCallbackFinishesItOnce) {
  engine::Engine e;
  float a = 0.0f, b = 0.0f;
  int completions = 0;
  engine::TweenSequence s = engine::Sequence();
  // Complete is called while the sequence is partway through its own update. It takes b to 100
  // instead of the 20 that 0.1 s of leftover time would give, and the interrupted update must not
  // report completion again.
  s.Append(Ramp(a, 0.5f)).AppendCallback([&] { s.Complete(); }).Append(Ramp(b, 0.5f)).OnComplete([&] {
    ++completions;
  });
  e.Step(0.6f);
  EXPECT_EQ(a, 100.0f);
  EXPECT_EQ(b, 100.0f);
  EXPECT_EQ(completions, 1);
  e.RunFor(1.0);
  EXPECT_EQ(completions, 1);
}

}  // namespace
