/*
 * Checks which control a press at a screen point lands on. The fixture puts two overlapping
 * buttons on a canvas, and a test then hides, turns or covers them. Hit steps the engine once
 * before it asks frontend::HitTest, so a test can change the scene and call Hit again without
 * stepping by itself. The answer is the object that takes the press, or null.
 */
#include "frontend/view/hit_test.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "ui_scene.h"

namespace {

// The design screen on a 1080 x 1920 window: screen pixel = design pixel + (540, 960), y down.
engine::Vec2 Screen(float designX, float designY) { return {540 + designX, 960 - designY}; }

class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lower covers design x -200..200 and Upper 50..250, so x = 150 lies in both and x = -150 in
    // Lower alone.
    lower = ui.Add("Lower", {0, 0, 0}, {400, 200});
    lower->AddComponent<engine::Button>();
    upper = ui.Add("Upper", {150, 0, 0}, {200, 200});  // overlaps the right part of Lower
    upper->AddComponent<engine::Button>();
  }
  engine::GameObject* Hit(engine::Vec2 at) {
    ui.engine.Step();
    return frontend::HitTest(ui.engine.scene(), frontend::MakeView(ui.engine.scene(), 1080, 1920), at);
  }

  UiScene ui;
  engine::GameObject* lower = nullptr;
  engine::GameObject* upper = nullptr;
};

TEST_F(HitTest, TopMostControlWins) {
  EXPECT_EQ(Hit(Screen(150, 0)), upper);
  EXPECT_EQ(Hit(Screen(-150, 0)), lower);
  EXPECT_EQ(Hit(Screen(0, 300)), nullptr);
}

TEST_F(HitTest, InactiveControlIsNotThere) {
  upper->SetActive(false);
  EXPECT_EQ(Hit(Screen(150, 0)), lower);
}

TEST_F(HitTest, NonInteractableControlStillCatchesThePress) {
  upper->GetComponent<engine::Button>()->interactable = false;
  EXPECT_EQ(Hit(Screen(150, 0)), upper);
}

TEST_F(HitTest, PictureOnTopBlocksUnlessItIgnoresThePointer) {
  engine::GameObject* panel = ui.Add("Panel", {0, 0, 0}, {1080, 1920});
  auto* image = panel->AddComponent<engine::Image>();
  // The panel has no control of its own, yet its picture swallows the press.
  EXPECT_EQ(Hit(Screen(-150, 0)), nullptr);
  image->raycastTarget = false;
  EXPECT_EQ(Hit(Screen(-150, 0)), lower);
}

TEST_F(HitTest, IconOnAButtonPressesTheButton) {
  engine::GameObject* icon = ui.Add("Icon", {0, 0, 0}, {50, 50}, upper);
  icon->AddComponent<engine::Image>();
  // The icon is the top-most thing here, but the press goes to the button it sits on.
  EXPECT_EQ(Hit(Screen(150, 0)), upper);
}

TEST_F(HitTest, CanvasWithHigherSortingOrderIsOnTop) {
  engine::GameObject* overlay = engine::GameObject::Create("Overlay");
  overlay->AddComponent<engine::Canvas>()->sortingOrder = 1;
  overlay->AddComponent<engine::CanvasScaler>();
  engine::GameObject* sw = ui.Add("Switch", {-150, 0, 0}, {100, 100}, overlay);
  sw->AddComponent<engine::Toggle>();
  ui.canvas->SetAsLastSibling();  // built later, yet drawn below the overlay
  EXPECT_EQ(Hit(Screen(-150, 0)), sw);
}

TEST_F(HitTest, TurnedControlIsHitWhereItIsDrawn) {
  upper->SetActive(false);
  lower->transform().SetLocalEulerAngles({0, 0, 90});  // 400 x 200 becomes 200 wide, 400 tall
  // Each point would give the opposite answer if the turn were ignored: y = 180 is beyond the
  // unturned half height of 100, and x = 180 is within the unturned half width of 200.
  EXPECT_EQ(Hit(Screen(0, 180)), lower);
  EXPECT_EQ(Hit(Screen(180, 0)), nullptr);
}

}  // namespace
