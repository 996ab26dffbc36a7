// The engine's animator as the showcase drives it: triggers into named states played from
// their start, the default state, stopping, the clips that pose the object, and the dump.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/animator.h"

namespace {

class ShowcaseAnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().StartCapture();
    object = engine::GameObject::Create("Badge");
    animator = object->AddComponent<engine::Animator>();
    // A clip that writes its time into the object's x, so a test can see where it posed.
    auto record = [](engine::GameObject& o, float s) { o.transform().SetLocalPosition({s, 0, 0}); };
    animator->AddState("Normal", {0, false, "", record});
    animator->AddState("Pop", {0.5f, false, "Normal", record});
    animator->AddState("Beat", {0.4f, true, "", record});
    animator->AddTrigger("Highlighted", "Beat");
    animator->AddTrigger("pop", "Pop");
  }
  float PosedAt() const { return object->transform().localPosition().x; }

  engine::Engine engine;
  engine::GameObject* object = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(ShowcaseAnimatorTest, TriggerPlaysItsStateFromTheStartEvenWhenAlreadyThere) {
  animator->SetTrigger("Highlighted");
  EXPECT_EQ(animator->currentState(), "Beat");
  engine.RunFor(0.3);
  EXPECT_NEAR(PosedAt(), 0.3f, 1e-4);
  animator->SetTrigger("Highlighted");
  EXPECT_EQ(animator->stateTime(), 0.0f);
  EXPECT_EQ(PosedAt(), 0.0f);  // posed at once, not a frame later
  EXPECT_EQ(animator->playCount(), 2);
}

TEST_F(ShowcaseAnimatorTest, LoopingStateWrapsAndOneShotMovesOnToItsNextState) {
  animator->SetTrigger("Highlighted");
  engine.RunFor(0.5);
  EXPECT_NEAR(animator->stateTime(), 0.1f, 1e-4);
  animator->SetTrigger("pop");
  engine.RunFor(0.5);
  EXPECT_EQ(animator->currentState(), "Normal");
  EXPECT_EQ(PosedAt(), 0.0f);  // the rest pose, not a frame short of the pop's end
}

TEST_F(ShowcaseAnimatorTest, UnknownTriggerIsLoggedAndChangesNothing) {
  animator->SetTrigger("pop");
  animator->SetTrigger("start_blur");
  EXPECT_EQ(animator->currentState(), "Pop");
  EXPECT_EQ(animator->lastTrigger(), "start_blur");
  EXPECT_TRUE(engine.log().ContainsText("Animator on Badge has no trigger 'start_blur'"));
}

TEST_F(ShowcaseAnimatorTest, StopFreezesAndPlayRestartsTheDefaultState) {
  animator->defaultState = "Beat";
  object->SetActive(false);
  object->SetActive(true);  // shown again: the default state starts
  EXPECT_EQ(animator->currentState(), "Beat");
  engine.RunFor(0.2);
  animator->Stop();
  engine.RunFor(0.1);
  EXPECT_FALSE(animator->playing());
  EXPECT_NEAR(PosedAt(), 0.2f, 1e-4);
  animator->Play();
  EXPECT_TRUE(animator->playing());
  EXPECT_EQ(PosedAt(), 0.0f);
}

TEST_F(ShowcaseAnimatorTest, DumpShowsWhatPlays) {
  animator->SetTrigger("Highlighted");
  nlohmann::json fields;
  animator->InspectorFields(fields);
  EXPECT_EQ(fields["state"], "Beat");
  EXPECT_EQ(fields["playing"], true);
  EXPECT_EQ(fields["lastTrigger"], "Highlighted");
  EXPECT_EQ(fields["playCount"], 1);
}

}  // namespace
