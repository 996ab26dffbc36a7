#pragma once
// The whole game scene for the screens' tests, on the stepped clock, with fake analytics and
// a fake review service installed, links recorded instead of opened, and the statics that
// outlive a test (auto-spin, the coupon stakes) back at their launch values.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/GACenter.h"
#include "analytics/InappReviewManager.h"
#include "app/scene/game_scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "platform/analytics/fake_analytics.h"
#include "platform/review/fake_review.h"
#include "slot/SlotMachine.h"
#include "support/game_scene_test.h"
#include "ui/AlertView.h"
#include "ui/BackButtonController.h"
#include "ui/UIController.h"
#include "ui/VipMainPanel.h"

class ScreensTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // Every panel of an earlier test took its entry with it when it went.
    ASSERT_TRUE(BackButtonController::Instance()->backStack.empty());
    engine.application().launchLinks = false;
    InappReviewManager::SetReviewService(review);
    scene = BuildGameScene(engine);
    hub = scene.uiController;
    Step();  // Start
    Step();  // the silent login with the fake's stored token uncovers the game
  }
  void TearDown() override {
    InappReviewManager::SetReviewService(nullptr);
    GameSceneTest::TearDown();
  }

  // --- the player's hands ---
  engine::GameObject* Object(const std::string& path) {
    engine::GameObject* object = engine.scene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  // A press of the button at `path`; false when it did not react (hidden, not interactable).
  bool Click(const std::string& path) {
    engine::GameObject* object = Object(path);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
  }
  std::string Text(const std::string& path) {
    engine::GameObject* object = Object(path);
    engine::Label* label = object ? object->GetComponent<engine::Label>() : nullptr;
    return label ? label->text : "<no label>";
  }
  bool Shown(const std::string& path) {
    engine::GameObject* object = Object(path);
    return object && object->activeInHierarchy();
  }
  void PressBack() {
    engine.input().PressKey(engine::Key::Escape);
    Step();
  }

  // --- what the game reported ---
  int CountEvent(const std::string& name) const {
    int n = 0;
    for (const std::string& e : analytics->EventNames()) n += e == name;
    return n;
  }

  GameProperty* property = GameProperty::Instance();
  std::shared_ptr<platform::FakeReviewService> review = std::make_shared<platform::FakeReviewService>();
  GameScene scene;
  UIController* hub = nullptr;
};
