// The sizes art is rasterised at: the size it is drawn, so it is copied pixel for pixel; a size
// that changes every frame (a scale tween) is served from a raster rounded up to 8 pixels.
#if BERRIMAX_HAS_SDL

#include "frontend/sdl/sprite_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Size {
  float width, height;
};

class SpriteSizes : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(art);
    std::ofstream(art / "plate.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                        "<rect width='10' height='10' fill='#00ff00'/></svg>";
    surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(art);
  }

  std::filesystem::path art =
      std::filesystem::temp_directory_path() / ("berrimax_sprite_sizes_" + std::to_string(::getpid()));
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  engine::Log log;
};

TEST_F(SpriteSizes, DrawnSizeGivesTheRasterSize) {
  const struct {
    const char* what;
    std::vector<Size> frames;  // the size asked for in each frame
    int width, height;         // the raster of the last frame
  } cases[] = {
      {"a size of its own, in whole pixels", {{163.4f, 99.6f}}, 163, 100},
      {"the same size every frame", {{164, 164}, {164, 164}, {164, 164}}, 164, 164},
      {"growing a pixel a frame: rounded up to 8", {{160, 80}, {161, 81}, {162, 82}}, 168, 88},
      {"settled after growing: its own again", {{160, 80}, {161, 81}, {162, 82}, {162, 82}}, 162, 82},
      {"too big: at most 2048", {{3000, 10}}, 2048, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frontend::SpriteLibrary sprites(renderer, art, log);
    const frontend::CachedTexture* texture = nullptr;
    for (const Size& size : c.frames) {
      texture = sprites.Get("plate", size.width, size.height, false);
      sprites.EndFrame();
    }
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, c.width);
    EXPECT_EQ(texture->height, c.height);
    EXPECT_TRUE(texture->opaque);
  }
}

}  // namespace

#endif
