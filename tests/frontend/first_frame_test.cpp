// The window's first frame: what the player sees first is the scene after its first step (its
// parts started, their numbers in), never the half-built scene before it, also when the scene
// is built on a worker while the window opens.
#if BERRIMAX_HAS_SDL

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/ui/image.h"
#include "frontend/sdl/offscreen_renderer.h"
#include "frontend/sdl/window.h"
#include "ui_scene.h"

namespace {

constexpr int kWidth = 108, kHeight = 192;

// Turns its picture green when it starts, as the game's panels fill in their numbers.
class GreenOnStart : public engine::Component {
  ENGINE_COMPONENT(GreenOnStart)
 public:
  void Start() override { GetComponent<engine::Image>()->color = {0, 1, 0, 1}; }
};

// The scene: a red square that its first step turns green.
void Build(UiScene& ui) {
  engine::GameObject* square = ui.Add("Square", {0, 0, 0}, {400, 400});
  square->AddComponent<engine::Image>()->color = {1, 0, 0, 1};
  square->AddComponent<GreenOnStart>();
}

std::vector<Uint32> Pixels(SDL_Surface* surface) {
  std::vector<Uint32> pixels;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      const SDL_Color c = frontend::PixelAt(surface, x, y);
      pixels.push_back(Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b);
    }
  return pixels;
}

// The scene drawn off-screen, after `steps` steps.
std::vector<Uint32> OffscreenFrame(int steps) {
  UiScene ui{kWidth, kHeight};
  Build(ui);
  for (int i = 0; i < steps; ++i) ui.engine.Step();
  frontend::OffscreenRenderer renderer({}, ui.engine.log());
  std::string error;
  SDL_Surface* surface = renderer.Render(ui.engine, &error);
  EXPECT_NE(surface, nullptr) << error;
  return surface ? Pixels(surface) : std::vector<Uint32>{};
}

// The first frame the window presents, read back from its renderer.
std::vector<Uint32> FirstWindowFrame() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  UiScene ui{kWidth, kHeight};
  ui.engine.log().StartCapture();
  std::vector<Uint32> first;
  frontend::WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.prepare = [&] { Build(ui); };  // as the game builds its scene, while the window opens
  options.onPresented = [&](SDL_Renderer* renderer) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch), 0)
        << SDL_GetError();
    first = Pixels(surface);
    SDL_FreeSurface(surface);
    ui.engine.Quit();
  };
  std::string error;
  EXPECT_TRUE(frontend::RunWindow(ui.engine, options, &error)) << error;
  EXPECT_TRUE(ui.engine.log().ContainsLine("first frame shown"));
  return first;
}

TEST(FirstFrame, TheWindowFirstPresentsTheSceneAfterItsFirstStep) {
  const std::vector<Uint32> first = FirstWindowFrame();
  const std::vector<Uint32> unstepped = OffscreenFrame(0), stepped = OffscreenFrame(1);
  EXPECT_NE(unstepped, stepped) << "the scene's first step should change what it shows";
  ASSERT_EQ(first.size(), stepped.size());
  EXPECT_EQ(first, stepped);
}

}  // namespace

#endif
