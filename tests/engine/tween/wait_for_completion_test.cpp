#include "engine/tween/wait_for_completion.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/scene/game_object.h"

namespace {

using engine::Tween;
using engine::Vec3;

// Carries the routine under test.
class Flyer : public engine::Component {
  ENGINE_COMPONENT(Flyer)
};

// Two moves one after the other, the way a coin icon flies to the wallet; records the frame
// each move was seen complete.
engine::Routine Fly(engine::Transform* icon, std::vector<std::int64_t>* seen) {
  co_await engine::WaitForCompletion(Tween::Move(*icon, {0, 100, 0}, 0.2f).SetEase(engine::Ease::OutSine));
  seen->push_back(engine::Current().clock().frameCount());
  co_await engine::WaitForCompletion(Tween::Move(*icon, {300, 0, 0}, 0.5f).SetEase(engine::Ease::InCubic));
  seen->push_back(engine::Current().clock().frameCount());
}

TEST(WaitForCompletion, RoutineGoesOnOnceEachMoveIsDone) {
  engine::Engine e;
  auto* icon = engine::GameObject::Create("Icon");
  auto* flyer = icon->AddComponent<Flyer>();
  std::vector<std::int64_t> seen;
  flyer->StartCoroutine(Fly(&icon->transform(), &seen));
  e.RunFor(1.0);
  // The first move ends in frame 12's tween phase and the routine hears of it in frame 13. The
  // second, made in frame 13 before that frame's tween phase, runs frames 13 to 42 and is heard
  // in frame 43.
  EXPECT_EQ(seen, (std::vector<std::int64_t>{13, 43}));
  EXPECT_EQ(icon->transform().position(), (Vec3{300, 0, 0}));
}

engine::Routine WaitThenMark(Tween tween, bool* resumed) {
  co_await engine::WaitForCompletion(tween);
  *resumed = true;
}

TEST(WaitForCompletion, AKilledOrEmptyTweenEndsTheWait) {
  engine::Engine e;
  auto* holder = engine::GameObject::Create("Holder");
  auto* flyer = holder->AddComponent<Flyer>();
  float value = 0;
  Tween long_tween = Tween::To(0.0f, 1.0f, 10.0f, [&](float v) { value = v; });
  bool killedResumed = false, emptyResumed = false;
  flyer->StartCoroutine(WaitThenMark(long_tween, &killedResumed));
  flyer->StartCoroutine(WaitThenMark(Tween{}, &emptyResumed));
  e.Step();
  EXPECT_TRUE(emptyResumed);
  EXPECT_FALSE(killedResumed);
  long_tween.Kill();
  e.Step();
  EXPECT_TRUE(killedResumed);
}

}  // namespace
