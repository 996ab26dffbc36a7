// Timed routines (coroutines) on the stepped clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// Each routine appends to steps as it passes a wait, so the tests can check both the order and the
// frame in which it resumed.
class Runner : public engine::Component {
  ENGINE_COMPONENT(Runner)
 public:
  std::vector<std::string> steps;
  bool gate = false;

  engine::Routine Waits() {
    steps.push_back("start");
    co_await engine::WaitForSeconds(1.0f);
    steps.push_back("after 1s");
    co_await engine::NextFrame();
    steps.push_back("next frame");
    // The condition reads gate through this, so the wait depends on the component staying alive.
    co_await engine::WaitUntil([this] { return gate; });
    steps.push_back("gate open");
  }
  engine::Routine Realtime() {
    co_await engine::WaitForSecondsRealtime(0.5f);
    steps.push_back("real 0.5s");
  }
  engine::Routine Child() {
    co_await engine::WaitForSeconds(0.2f);
    steps.push_back("child done");
  }
  // Awaits the child directly, without a StartCoroutine of its own, and goes on only once the
  // child has finished.
  engine::Routine Parent() {
    co_await Child();
    steps.push_back("parent resumed");
  }
  engine::Routine FrameEnd() {
    co_await engine::EndOfFrame();
    steps.push_back("end of frame " + std::to_string(engine::Current().clock().frameCount()));
  }
  // Waits a frame first, so the exception is thrown while the engine is stepping and not inside
  // StartCoroutine.
  engine::Routine Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
  }
};

TEST(Routine, RunsToFirstWaitAtOnceThenWaits) {
  engine::Engine e;
  auto* r = engine::GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Waits());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"start"}));
  // At 60 frames a second, 59 frames are about 0.98 s, just short of the wait.
  e.RunFrames(59);
  EXPECT_EQ(r->steps.size(), 1u);
  e.Step();  // frame 60: one second of game time
  EXPECT_EQ(r->steps.back(), "after 1s");
  e.Step();
  EXPECT_EQ(r->steps.back(), "next frame");
  // A closed gate holds the routine however much time passes.
  e.RunFor(1.0);
  EXPECT_EQ(r->steps.back(), "next frame");
  r->gate = true;
  e.Step();
  EXPECT_EQ(r->steps.back(), "gate open");
  EXPECT_EQ(e.routines().Count(), 0u);
}

// With a time scale of 0 game time stands still, so only a wait on real time can finish.
TEST(Routine, RealtimeIgnoresTimeScale) {
  engine::Engine e;
  e.clock().timeScale = 0;
  auto* r = engine::GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Realtime());
  e.RunFor(0.51);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"real 0.5s"}));
}

TEST(Routine, AwaitsAChildRoutine) {
  engine::Engine e;
  auto* r = engine::GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Parent());
  // Leaves 0.05 s after the child's 0.2 s wait for the parent to resume.
  e.RunFor(0.25);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"child done", "parent resumed"}));
}

TEST(Routine, EndOfFrameResumesInTheSameFrame) {
  engine::Engine e;
  // Brings the frame count to 1, so the single step after the start is frame 2. A resume put off
  // to the following frame would leave steps empty.
  e.Step();
  auto* r = engine::GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->FrameEnd());
  e.Step();
  EXPECT_EQ(r->steps, (std::vector<std::string>{"end of frame 2"}));
}

TEST(Routine, StopsWhenDisabledOrDestroyed) {
  engine::Engine e;
  auto* object = engine::GameObject::Create("R");
  auto* r = object->AddComponent<Runner>();
  r->StartCoroutine(r->Waits());
  object->SetActive(false);
  // The routine is gone as soon as the object is disabled, before any step. Enabling it again does
  // not bring the routine back, so steps still holds only "start" two seconds later.
  EXPECT_EQ(e.routines().Count(), 0u);
  object->SetActive(true);
  e.RunFor(2.0);
  EXPECT_EQ(r->steps.size(), 1u);

  r->StartCoroutine(r->Waits());
  engine::DestroyImmediate(object);
  EXPECT_EQ(e.routines().Count(), 0u);
  // The component is destroyed, so r must not be read any more; these frames only have to run
  // without resuming the dead routine.
  e.RunFor(2.0);
}

TEST(Routine, CannotStartOnAnInactiveObject) {
  engine::Engine e;
  e.log().StartCapture();
  auto* object = engine::GameObject::Create("R");
  auto* r = object->AddComponent<Runner>();
  object->SetActive(false);
  // Returns 0 as no routine was started. The empty steps also show that calling Waits() does not
  // run its body, not even up to the first wait.
  EXPECT_EQ(r->StartCoroutine(r->Waits()), 0u);
  EXPECT_TRUE(r->steps.empty());
  EXPECT_TRUE(e.log().ContainsText("inactive"));
}

// Both routines belong to the same component: the one that throws in the first frame must not take
// the other, still waiting, with it.
TEST(Routine, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
  engine::Engine e;
  e.log().StartCapture();
  auto* r = engine::GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Throws());
  r->StartCoroutine(r->Realtime());
  e.RunFor(0.6);
  EXPECT_TRUE(e.log().ContainsText("boom"));
  EXPECT_EQ(r->steps, (std::vector<std::string>{"real 0.5s"}));
}

// Stops its own routine while that routine is running. The code up to the next co_await still
// executes, so the coroutine's state has to outlive the stop; the second increment must never be
// reached.
class SelfStopper : public engine::Component {
  ENGINE_COMPONENT(SelfStopper)
 public:
  int resumed = 0;
  engine::Routine Run() {
    co_await engine::NextFrame();
    ++resumed;
    StopAllCoroutines();
    co_await engine::NextFrame();
    ++resumed;
  }
};

TEST(Routine, StopFromInsideItselfIsSafe) {
  engine::Engine e;
  auto* s = engine::GameObject::Create("S")->AddComponent<SelfStopper>();
  s->StartCoroutine(s->Run());
  // More frames than both waits need, so a routine that survived the stop would bring resumed to
  // 2.
  e.RunFrames(3);
  EXPECT_EQ(s->resumed, 1);
  EXPECT_EQ(e.routines().Count(), 0u);
}

}  // namespace
