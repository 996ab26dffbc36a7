// The main screen left alone looks the same frame after frame, on every screen shape, so the
// window draws it once and then waits (frame_signature.h): nothing in the layout drifts, not
// even the camera that frames the machine. A spin changes what is shown.

#include <gtest/gtest.h>

#include "app/scene/game_scene.h"
#include "frontend/view/frame_signature.h"
#include "slot/SlotMachine.h"
#include "support/game_scene_test.h"

namespace {

using IdleFrames = GameSceneTest;

TEST_F(IdleFrames, TheMainScreenLeftAloneLooksTheSameEveryFrame) {
  GameScene scene = BuildGameScene(engine);
  // The window made taller, wider and back: the layout refits each time, then holds still.
  for (const engine::Screen screen : {engine::Screen{540, 960, 96}, engine::Screen{1200, 1600, 160},
                                      engine::Screen{720, 1600, 160}, engine::Screen{1080, 1920, 160}}) {
    SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
    engine.screen() = screen;
    for (int frame = 0; frame < 180; ++frame) Step();  // the opening moments settle
    const std::uint64_t settled = frontend::FrameSignature(engine);
    for (int frame = 0; frame < 120; ++frame) {
      Step();
      ASSERT_EQ(frontend::FrameSignature(engine), settled) << "changed at frame " << frame;
    }
  }
  const std::uint64_t idle = frontend::FrameSignature(engine);
  scene.slotMachine->DoRoulette();
  Step();
  EXPECT_NE(frontend::FrameSignature(engine), idle) << "a spin must be drawn";
}

}  // namespace
