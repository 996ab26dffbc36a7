// Delayed calls by method name on the stepped clock.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

// Counts its calls so that the tests can tell whether, how often and when a delayed call ran.
class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner)
 public:
  // Invoke finds a method by its text name, so a name has to be registered here before a delayed
  // call can reach it.
  Spinner() {
    RegisterMethod("DoRoulette", &Spinner::DoRoulette);
    RegisterMethod("Tick", &Spinner::Tick);
  }
  void DoRoulette() {
    ++spins;
    spunAt = engine::Current().clock().time();
  }
  void Tick() { ++ticks; }
  int spins = 0;
  int ticks = 0;
  // Game time of the latest spin; -1 is no possible time and means it has not run.
  double spunAt = -1;
};

TEST(Invoke, CallsTheNamedMethodAfterTheDelay) {
  engine::Engine e;
  auto* s = engine::GameObject::Create("Slot")->AddComponent<Spinner>();
  s->Invoke("DoRoulette", 0.5f);
  EXPECT_TRUE(s->IsInvoking("DoRoulette"));
  e.RunFor(0.45);
  EXPECT_EQ(s->spins, 0);
  // 0.45 + 0.06 = 0.51 seconds, just past the delay of 0.5.
  e.RunFor(0.06);
  EXPECT_EQ(s->spins, 1);
  // A delayed call runs on a frame, so it may come up to a frame after its due time; 1.0 / 60
  // allows for that.
  EXPECT_NEAR(s->spunAt, 0.5, 1.0 / 60);
  // Without a name this asks about any pending call, and a call made with Invoke is no longer
  // pending once it has run.
  EXPECT_FALSE(s->IsInvoking());
}

TEST(Invoke, CancelStopsOneOrAll) {
  engine::Engine e;
  auto* s = engine::GameObject::Create("Slot")->AddComponent<Spinner>();
  s->Invoke("DoRoulette", 0.1f);
  s->Invoke("Tick", 0.1f);
  s->CancelInvoke("DoRoulette");
  EXPECT_FALSE(s->IsInvoking("DoRoulette"));
  EXPECT_TRUE(s->IsInvoking("Tick"));
  e.RunFor(0.2);
  EXPECT_EQ(s->spins, 0);
  EXPECT_EQ(s->ticks, 1);
  s->Invoke("Tick", 0.1f);
  // Without a name every pending call of the component is dropped, so ticks stays at the 1 from
  // before.
  s->CancelInvoke();
  e.RunFor(0.2);
  EXPECT_EQ(s->ticks, 1);
}

TEST(Invoke, RepeatsAndEndsWithTheComponent) {
  engine::Engine e;
  auto* object = engine::GameObject::Create("Slot");
  auto* s = object->AddComponent<Spinner>();
  s->InvokeRepeating("Tick", 0.0f, 0.25f);
  e.RunFor(1.01);
  // With no first delay the calls fall at 0, 0.25, 0.5, 0.75 and 1.0, which makes 5; the extra
  // 0.01 second keeps the last one off the edge of the run.
  EXPECT_EQ(s->ticks, 5);
  engine::DestroyImmediate(object);
  e.RunFor(1.0);  // would crash if the call outlived its component
}

TEST(Invoke, GoesOnWhileTheObjectIsInactive) {
  engine::Engine e;
  auto* object = engine::GameObject::Create("Slot");
  auto* s = object->AddComponent<Spinner>();
  s->Invoke("Tick", 0.1f);
  // Inactivity does not drop a pending call, whereas destroying the object, as in the test above,
  // does.
  object->SetActive(false);
  e.RunFor(0.2);
  EXPECT_EQ(s->ticks, 1);
}

TEST(Invoke, UnknownNameIsLoggedNotCalled) {
  engine::Engine e;
  e.log().StartCapture();
  auto* s = engine::GameObject::Create("Slot")->AddComponent<Spinner>();
  s->Invoke("NoSuchMethod", 0.1f);
  // No time has passed yet, so the name is refused when Invoke is called and not when the delay
  // runs out.
  EXPECT_FALSE(s->IsInvoking());
  EXPECT_TRUE(e.log().ContainsText("NoSuchMethod"));
}

TEST(Invoke, PausedGameTimeHoldsDelayedCalls) {
  engine::Engine e;
  auto* s = engine::GameObject::Create("Slot")->AddComponent<Spinner>();
  s->Invoke("Tick", 0.1f);
  e.clock().timeScale = 0;
  // Ten times the delay goes by, but at time scale 0 game time stands still and the whole 0.1
  // second is still to come.
  e.RunFor(1.0);
  EXPECT_EQ(s->ticks, 0);
  e.clock().timeScale = 1;
  e.RunFor(0.11);
  EXPECT_EQ(s->ticks, 1);
}

}  // namespace
