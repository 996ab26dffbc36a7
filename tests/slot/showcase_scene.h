#pragma once
// The showcase scene on the stepped clock, with a finger on its spin button: taps and holds go
// through the same pointer routing as the window's.

#include <gtest/gtest.h>

#include "app/scene/showcase_scene.h"
#include "engine/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/view/pointer_router.h"
#include "slot/GameController.h"
#include "slot/SpinButton.h"

class ShowcaseTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = engine::Clock::kFrameSeconds;

  void SetUp() override {
    engine.log().StartCapture();
    scene = BuildShowcaseScene(engine);
    game = scene.controller;
    spin = scene.spinButton;
    engine.Step();  // Start: the controller subscribes, binds and writes its labels
  }

  // Seconds from a spin's start to its end, by the timed steps of a spin.
  double SpinSeconds() const { return game->_spinTime + 0.15 + 0.3 + 0.5 + 0.5; }

  void Press() { router.Press(&spin->gameObject()); }
  void Release() { router.Release(&spin->gameObject()); }
  void Tap() {
    Press();
    Release();
  }
  void RunFor(double seconds) { engine.RunFor(seconds); }

  engine::GameObject* Find(const char* name) { return engine.scene().Find(name); }
  const std::string& Text(const char* name) { return Find(name)->GetComponent<engine::Label>()->text; }
  bool Interactable(const char* name) { return Find(name)->GetComponent<engine::Button>()->interactable; }
  bool Showing(const char* name) { return Find(name)->activeInHierarchy(); }
  engine::Animator& ReelsAnimator() { return *game->_animator; }
  engine::Animator& PayLine(int line) {
    return *game->_payLinesParent->child(line - 1)->GetComponent<engine::Animator>();
  }

  engine::Engine engine;
  frontend::PointerRouter router;
  ShowcaseScene scene;
  GameController* game = nullptr;
  SpinButton* spin = nullptr;
};
