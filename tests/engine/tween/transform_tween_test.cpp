/*
 * Runs tweens that move, scale, rotate or shake a game object's transform and compares the
 * transform with hand-worked values. A table drives the basic kinds through the same two
 * half-second steps; separate tests cover when the start is read, two axes moving at once, and
 * objects destroyed while their tweens run. Midway values are compared with a tolerance, final
 * ones exactly.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_sequence.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::Vec3;

// Checks the axes separately, so a failure names the one that is off.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST(TransformTween, EachKindReachesItsEndHalfwayAndExactly) {
  engine::Engine e;
  auto* parent = engine::GameObject::Create("Parent");
  parent->transform().SetLocalPosition({100, 0, 0});
  auto* card = engine::GameObject::Create("Card", parent);
  card->transform().SetLocalPosition({10, 20, 30});

  using Read = Vec3 (*)(const engine::Transform&);
  // The lambdas capture nothing, which lets them convert to plain function pointers. With the
  // parent at x 100 and the card at local x 10, the world start is (110, 20, 30); halfway to (200,
  // 40, 30) is (155, 30, 30).
  const struct {
    const char* name;
    Tween (*make)(engine::Transform&);
    Read read;
    Vec3 halfway;
    Vec3 end;
  } cases[] = {
      {"world move",
       [](engine::Transform& t) {
         return Tween::Move(t, {200, 40, 30}, 1);
       },
       [](const engine::Transform& t) { return t.position(); },
       {155, 30, 30},
       {200, 40, 30}},
      {"local move",
       [](engine::Transform& t) {
         return Tween::LocalMove(t, {0, 0, 0}, 1);
       },
       [](const engine::Transform& t) { return t.localPosition(); },
       {5, 10, 15},
       {0, 0, 0}},
      {"world x only",
       [](engine::Transform& t) { return Tween::MoveX(t, 0, 1); },
       [](const engine::Transform& t) { return t.position(); },
       {55, 20, 30},
       {0, 20, 30}},
      {"local y only",
       [](engine::Transform& t) { return Tween::LocalMoveY(t, 0, 1); },
       [](const engine::Transform& t) { return t.localPosition(); },
       {10, 10, 30},
       {10, 0, 30}},
      {"world z only",
       [](engine::Transform& t) { return Tween::MoveZ(t, 0, 1); },
       [](const engine::Transform& t) { return t.position(); },
       {110, 20, 15},
       {110, 20, 0}},
      {"uniform scale",
       [](engine::Transform& t) { return Tween::Scale(t, 3.0f, 1); },
       [](const engine::Transform& t) { return t.localScale(); },
       {2, 2, 2},
       {3, 3, 3}},
      {"local rotation",
       [](engine::Transform& t) {
         return Tween::LocalRotate(t, {0, 90, 0}, 1);
       },
       [](const engine::Transform& t) { return t.localEulerAngles(); },
       {0, 45, 0},
       {0, 90, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one card, so its pose is reset before each; the previous tween has already
    // finished and cannot overwrite it.
    card->transform().SetLocalPosition({10, 20, 30});
    card->transform().SetLocalScale({1, 1, 1});
    card->transform().SetLocalEulerAngles({0, 0, 0});
    c.make(card->transform()).SetEase(Ease::Linear);
    e.Step(0.5f);
    ExpectNear(c.read(card->transform()), c.halfway);
    e.Step(0.5f);
    // No tolerance here: the last update must land on the requested value, without leftover
    // rounding from interpolation.
    EXPECT_EQ(c.read(card->transform()), c.end);
  }
}

TEST(TransformTween, MoveStartsFromWhereTheObjectIsAtItsFirstUpdate) {
  engine::Engine e;
  auto* icon = engine::GameObject::Create("Icon");
  Tween::Move(icon->transform(), {100, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  e.Step(0.25f);
  icon->transform().SetPosition({50, 0, 0});  // placed during the delay
  // The first 0.25 s uses up the delay and the other 0.5 s is half of the move: from 50 to 100
  // gives 75. A start read when the tween was made would give 50.
  e.Step(0.25f + 0.5f);
  ExpectNear(icon->transform().position(), {75, 0, 0});
}

TEST(TransformTween, AxisTweensOnOneObjectDoNotFight) {
  engine::Engine e;
  auto* icon = engine::GameObject::Create("Icon");
  // Each of these may write just its own coordinate. If one wrote back a whole position remembered
  // from its start, it would undo the other's progress.
  Tween::LocalMoveX(icon->transform(), 10, 1.0f);
  Tween::LocalMoveY(icon->transform(), 20, 1.0f);
  e.RunFor(1.0);
  EXPECT_EQ(icon->transform().localPosition(), (Vec3{10, 20, 0}));
}

TEST(TransformTween, DestroyedObjectStopsItsTweensSafely) {
  engine::Engine e;
  auto* card = engine::GameObject::Create("Card");
  auto* coin = engine::GameObject::Create("Coin");
  bool completed = false, sequenceCalled = false;
  Tween move = Tween::Move(card->transform(), {100, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
  // The coin is moved by a step inside a sequence, so its destruction has to stop the sequence
  // around that step too.
  engine::TweenSequence flight =
      engine::Sequence().Append(Tween::LocalMove(coin->transform(), {0, 100, 0}, 1.0f)).AppendCallback([&] {
        sequenceCalled = true;
      });
  Tween shake = Tween::ShakePosition(coin->transform(), 1.0f, 10).SetAutoKill(false);
  // Halfway through the 1 s tweens, so all three are still running when their objects go.
  e.RunFor(0.5);

  engine::Destroy(card);  // at the end of this frame
  engine::DestroyImmediate(coin);
  // Long enough for the tweens to have finished and fired their callbacks, had they survived.
  e.RunFor(1.0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_FALSE(flight.IsActive());
  EXPECT_FALSE(sequenceCalled);
  EXPECT_FALSE(shake.IsActive());
  shake.Restart();  // the handle outlives the object and stays harmless
  e.Step();
  // The shake had auto-kill off and its handle is still held, yet a destroyed object removes it
  // all the same.
  EXPECT_EQ(e.tweens().Count(), 0u);
}

}  // namespace
