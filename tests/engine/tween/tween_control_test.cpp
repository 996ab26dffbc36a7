// Delay, restart, auto-kill, time modes, pause, completion and killing of single tweens.

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/tween/tween.h"

namespace {

using engine::Ease;
using engine::Tween;

// A linear 0 -> 100 tween over `seconds` that writes into `value`.
Tween Ramp(float& value, float seconds) {
  // Set explicitly because the default curve is not linear; this way 0.25 s of a 1 s ramp reads
  // 25.
  return Tween::To(0.0f, 100.0f, seconds, [&value](float v) { value = v; }).SetEase(Ease::Linear);
}

TEST(TweenControl, DelayHoldsTheTweenBackThenItRunsItsFullDuration) {
  engine::Engine e;
  float value = -1.0f;
  int completions = 0;
  Ramp(value, 0.5f).SetDelay(0.5f).OnComplete([&] { ++completions; });
  e.RunFor(0.45);
  EXPECT_EQ(value, -1.0f);  // not even the start value is written during the delay
  // The first 0.05 s ends the delay and 0.25 s is half of the ramp, so a frame that straddles the
  // two loses no time.
  e.Step(0.05f + 0.25f);
  EXPECT_NEAR(value, 50.0f, 1e-3f);
  e.Step(0.25f);
  EXPECT_EQ(value, 100.0f);
  EXPECT_EQ(completions, 1);
}

TEST(TweenControl, RestartWithAndWithoutTheDelay) {
  engine::Engine e;
  float value = 0.0f;
  int completions = 0;
  Tween t = Ramp(value, 0.5f).SetDelay(0.5f).SetAutoKill(false).OnComplete([&] { ++completions; });
  // One frame covers the 0.5 s delay and the 0.5 s ramp together.
  e.Step(1.0f);
  ASSERT_TRUE(t.IsComplete());

  t.Restart();  // with the delay: start values come back at once, then the delay runs again
  EXPECT_EQ(value, 0.0f);
  // Exactly the length of the delay, so the ramp is due to begin but has made no progress yet.
  e.Step(0.5f);
  EXPECT_EQ(value, 0.0f);
  EXPECT_FALSE(t.IsComplete());
  e.Step(0.5f);
  EXPECT_EQ(completions, 2);

  t.Restart(false);  // straight into the tween
  // With no delay to wait out, this is already halfway through the ramp; with it, the value would
  // still be 0.
  e.Step(0.25f);
  EXPECT_NEAR(value, 50.0f, 1e-3f);
  e.Step(0.25f);
  EXPECT_EQ(completions, 3);
}

TEST(TweenControl, AutoKillDropsAFinishedTweenAndItsHandleStaysSafe) {
  engine::Engine e;
  float value = 0.0f;
  int completions = 0;
  Tween t = Ramp(value, 0.1f).OnComplete([&] { ++completions; });
  e.RunFor(0.2);
  // A dead handle still remembers that its tween finished, while IsActive tells that the manager
  // has let it go.
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(e.tweens().Count(), 0u);

  // Every call on a dead tween is harmless and changes nothing.
  t.Restart();
  t.Play();
  t.Pause();
  t.Complete();
  t.Kill(true);
  t.SetEase(Ease::InCubic).SetDelay(1).OnComplete({});
  e.RunFor(0.2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, 100.0f);
  EXPECT_FALSE(t.IsPlaying());
}

TEST(TweenControl, AutoKillOffKeepsTheTweenForRestart) {
  engine::Engine e;
  float value = 0.0f;
  int completions = 0;
  // Two things keep this tween after it ends: auto-kill is off, and t still refers to it.
  Tween t = Ramp(value, 0.1f).SetAutoKill(false).OnComplete([&] { ++completions; });
  e.RunFor(0.2);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  // A finished but kept tween still counts, so callers have to kill it or drop their handles to
  // free it.
  EXPECT_EQ(e.tweens().Count(), 1u);

  t.Restart();
  EXPECT_TRUE(t.IsPlaying());
  e.RunFor(0.2);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(value, 100.0f);
}

TEST(TweenControl, AKeptTweenNoHandleHoldsIsDropped) {
  engine::Engine e;
  float value = 0.0f;
  // The temporary handle is gone at the end of this statement. The tween still runs its course and
  // is dropped after finishing.
  Ramp(value, 0.1f).SetAutoKill(false);  // nobody can restart it once it is done
  e.RunFor(0.2);
  EXPECT_EQ(e.tweens().Count(), 0u);
}

TEST(TweenControl, UnscaledTimeRunsWhileGameTimeStands) {
  engine::Engine e;
  e.clock().timeScale = 0.0f;
  float scaled = 0.0f, unscaled = 0.0f;
  Ramp(scaled, 0.5f);
  Ramp(unscaled, 0.5f).SetUnscaledTime();
  e.RunFor(0.5);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 100.0f);

  e.clock().timeScale = 2.0f;
  // RunFor counts real time: 0.25 s at double speed is 0.5 s of game time, the whole ramp.
  e.RunFor(0.25);
  EXPECT_EQ(scaled, 100.0f);
}

TEST(TweenControl, PauseHoldsAndPlayGoesOn) {
  engine::Engine e;
  float value = 0.0f;
  Tween t = Ramp(value, 1.0f);
  e.Step(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  // Time spent paused is not made up later: after Play, 0.25 s more brings the value to 50, not
  // 100.
  e.Step(0.5f);
  EXPECT_NEAR(value, 25.0f, 1e-3f);
  t.Play();
  e.Step(0.25f);
  EXPECT_NEAR(value, 50.0f, 1e-3f);
}

TEST(TweenControl, CompleteAndKill) {
  engine::Engine e;
  // One table covers the three ways to end a tween early. All start from 25, a quarter into a 1 s
  // ramp, and differ in whether the end value is written and OnComplete fires.
  const struct {
    const char* name;
    void (*act)(Tween&);
    float value;
    int completions;
  } cases[] = {
      {"Complete jumps to the end", [](Tween& t) { t.Complete(); }, 100.0f, 1},
      {"Kill(true) completes first", [](Tween& t) { t.Kill(true); }, 100.0f, 1},
      {"Kill leaves the value", [](Tween& t) { t.Kill(); }, 25.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float value = 0.0f;
    int completions = 0;
    Tween t = Ramp(value, 1.0f).OnComplete([&] { ++completions; });
    e.Step(0.25f);
    c.act(t);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(completions, c.completions);
    EXPECT_FALSE(t.IsActive());
    // Another frame shows that an ended tween neither writes again nor completes a second time.
    e.Step(0.5f);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(completions, c.completions);
  }
}

TEST(TweenControl, KillTweensOfATargetSparesTheOthers) {
  engine::Engine e;
  int label = 0, other = 0;  // stand-ins for two labels, known by address
  float a = 0, b = 0, c = 0;
  Ramp(a, 1.0f).SetTarget(&label);
  Ramp(b, 1.0f).SetTarget(&label);
  Tween spared = Ramp(c, 1.0f).SetTarget(&other);
  // Nothing kills this one, so it is the tween left in the final count of 1. It shares c with the
  // spared ramp, which is why c is not checked.
  Ramp(c, 1.0f);  // no target: KillTweensOf(nullptr) must not find it
  e.Step(0.25f);

  EXPECT_EQ(engine::KillTweensOf(&label), 2);
  EXPECT_EQ(engine::KillTweensOf(nullptr), 0);
  e.Step(0.25f);
  // Both stay at the value of the first 0.25 s, since killing by target does not jump to the end
  // by default.
  EXPECT_NEAR(a, 25.0f, 1e-3f);
  EXPECT_NEAR(b, 25.0f, 1e-3f);
  EXPECT_TRUE(spared.IsPlaying());

  bool completed = false;
  spared.OnComplete([&] { completed = true; });
  // Passing true completes the tween before removing it, so its OnComplete runs.
  EXPECT_EQ(engine::KillTweensOf(&other, true), 1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(e.tweens().Count(), 1u);
}

TEST(TweenControl, KillAllStopsEverythingWithoutCallbacks) {
  engine::Engine e;
  float a = 0, b = 0;
  bool called = false;
  Ramp(a, 1.0f).OnComplete([&] { called = true; });
  // Auto-kill off protects a tween from being dropped when it finishes, not from KillAll.
  Ramp(b, 1.0f).SetAutoKill(false);
  e.tweens().KillAll();
  e.Step(1.0f);
  // KillAll came before the first update, so not even a start value was written.
  EXPECT_EQ(a, 0.0f);
  EXPECT_FALSE(called);
  EXPECT_EQ(e.tweens().Count(), 0u);
}

TEST(TweenControl, LinkedTweenStopsWhenItsObjectIsDestroyed) {
  engine::Engine e;
  auto* label = engine::GameObject::Create("Label");
  float value = 0.0f;
  bool completed = false;
  // The ramp writes to a plain float and knows nothing of the label; the link is what ties its
  // life to the object.
  Tween t = Ramp(value, 1.0f).SetLink(*label).OnComplete([&] { completed = true; });
  e.Step(0.25f);
  engine::DestroyImmediate(label);
  e.Step(1.0f);
  // Frozen where it stood after 0.25 s: the destroyed object ends the tween without completing it.
  EXPECT_NEAR(value, 25.0f, 1e-3f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
