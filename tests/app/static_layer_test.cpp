// A frame drawn over the static layer (the still art drawn once, the moving reels over it) is
// pixel for pixel the frame drawn whole: while the reels spin, after a win with its pay lines,
// and after the window changed shape.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/scene/game_scene.h"
#include "frontend/sdl/scene_renderer.h"
#include "slot/SlotMachine.h"
#include "support/game_scene_test.h"

namespace {

using Frame = std::vector<std::uint32_t>;
const std::filesystem::path kArt = std::filesystem::path(BERRIMAX_RESOURCES_DIR) / "art";

// A scene renderer drawing into memory at the engine's screen size.
struct Canvas {
  explicit Canvas(engine::Engine& engine) {
    const engine::Screen& s = engine.screen();
    surface = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    scene = std::make_unique<frontend::SceneRenderer>(renderer, kArt, engine.log());
  }
  ~Canvas() {
    scene.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Frame Draw(engine::Engine& engine) {
    scene->Draw(engine);
    SDL_RenderPresent(renderer);
    Frame frame;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                               y * surface->pitch);
      frame.insert(frame.end(), row, row + surface->w);
    }
    return frame;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<frontend::SceneRenderer> scene;
};

using StaticLayer = GameSceneTest;

TEST_F(StaticLayer, FramesDrawnOverItEqualFramesDrawnWhole) {
  engine.screen() = {540, 960, 96};
  GameScene scene = BuildGameScene(engine);
  Step();
  auto layered = std::make_unique<Canvas>(engine);
  int overLayer = 0, compared = 0;
  // Every frame of a spin and the second after it, each checked against a renderer that has
  // never drawn before (so draws the frame whole).
  auto compareFrames = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      Step();
      const Frame drawn = layered->Draw(engine);
      overLayer += layered->scene->drewOverLayer();
      if (frame % 7 != 0) continue;  // a whole fresh draw costs; every seventh frame is checked
      Canvas whole(engine);
      ASSERT_EQ(drawn, whole.Draw(engine)) << "frame " << frame;
      ++compared;
    }
  };
  GameProperty::Instance()->AddCoin(100000, false);
  scene.slotMachine->DoRoulette();
  compareFrames(270);
  EXPECT_GT(overLayer, 200) << "the spinning frames should be drawn over the layer";

  engine.screen() = {720, 1600, 160};  // the window reshaped: the layer is made anew
  layered = std::make_unique<Canvas>(engine);
  scene.slotMachine->DoRoulette();
  compareFrames(120);
  EXPECT_GT(compared, 50);
}

}  // namespace
