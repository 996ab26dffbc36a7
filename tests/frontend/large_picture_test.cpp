// Off-screen drawing of pictures and text that cover much of a big screen: every pixel of the
// picture where it belongs, whatever its size, turn or mirror.
#if BERRIMAX_HAS_SDL

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/sdl/offscreen_renderer.h"
#include "ui_scene.h"

namespace {

struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};
std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

constexpr Rgb kGreen{0, 255, 0}, kRed{255, 0, 0}, kBlack{0, 0, 0};

// 100 x 100 art: green, with a red square over its top-left fifth.
constexpr const char* kCornerArt =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
    "<rect width='100' height='100' fill='#00ff00'/><rect width='20' height='20' fill='#ff0000'/></svg>";

class LargePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(art);
    std::ofstream(art / "corner.svg") << kCornerArt;
  }
  void TearDown() override { std::filesystem::remove_all(art); }

  // Draws a picture of `size` design pixels at the screen's centre, turned by `turn` degrees
  // within a parent scaled by `scale` (so a squash and a turn together make a slanted
  // picture), and compares a grid of pixels well inside the areas of its art with the art (a
  // plain green rectangle when `sprite` is empty), and pixels just beside it with the
  // background. Returns the number of wrong ones.
  int WrongPixels(const char* sprite, int screenWidth, int screenHeight, engine::Vec2 size, float turn,
                  engine::Vec3 scale) {
    UiScene ui(screenWidth, screenHeight);
    engine::GameObject* parent = ui.Add("Parent", {}, {});
    parent->transform().SetLocalScale(scale);
    engine::GameObject* picture = ui.Add("Picture", {}, size, parent);
    picture->transform().SetLocalEulerAngles({0, 0, turn});
    auto* image = picture->AddComponent<engine::Image>();
    image->sprite = sprite;
    if (!*sprite) image->color = {0, 1, 0, 1};
    ui.engine.Step();
    frontend::OffscreenRenderer renderer(art, ui.engine.log());
    std::string error;
    SDL_Surface* surface = renderer.Render(ui.engine, &error);
    EXPECT_NE(surface, nullptr) << error;
    if (!surface) return -1;

    const float pixelsPerDesign = static_cast<float>(screenWidth) / 1080.0f;
    const float halfW = size.x * pixelsPerDesign / 2, halfH = size.y * pixelsPerDesign / 2;
    const float cx = static_cast<float>(screenWidth) / 2, cy = static_cast<float>(screenHeight) / 2;
    const float a = turn * 3.14159265f / 180.0f;
    int wrong = 0;
    // (u, v): the art's point, 0..1 from its top-left.
    const auto check = [&](float u, float v, Rgb expected) {
      // The point in the picture's own frame (y up), then turned and scaled as drawn.
      const float lx = (2 * u - 1) * halfW, ly = (1 - 2 * v) * halfH;
      const float x = cx + scale.x * (lx * std::cos(a) - ly * std::sin(a));
      const float y = cy - scale.y * (lx * std::sin(a) + ly * std::cos(a));
      if (x < 0 || y < 0 || x >= static_cast<float>(screenWidth) || y >= static_cast<float>(screenHeight)) return;
      const SDL_Color p = frontend::PixelAt(surface, static_cast<int>(x), static_cast<int>(y));
      const Rgb seen{p.r, p.g, p.b};
      if (seen != expected && ++wrong <= 3) {
        ADD_FAILURE() << "art (" << u << ", " << v << ") at pixel (" << x << ", " << y << "): " << seen << ", expected "
                      << expected;
      }
    };
    constexpr int kSteps = 40;
    for (int i = 1; i < kSteps; ++i)
      for (int j = 1; j < kSteps; ++j) {
        const float u = static_cast<float>(i) / kSteps, v = static_cast<float>(j) / kSteps;
        if (std::fabs(u - 0.2f) < 0.03f || std::fabs(v - 0.2f) < 0.03f) continue;  // the red square's edge
        check(u, v, *sprite && u < 0.2f && v < 0.2f ? kRed : kGreen);
      }
    for (float along : {0.1f, 0.5f, 0.9f})
      for (float side : {-0.03f, 1.03f}) check(along, side, kBlack), check(side, along, kBlack);
    return wrong;
  }

  std::filesystem::path art =
      std::filesystem::temp_directory_path() / ("berrimax_large_art_" + std::to_string(::getpid()));
};

TEST_F(LargePicture, EveryPixelComesFromItsPlaceInTheArt) {
  const struct {
    const char* what;
    const char* sprite;
    int width, height;  // the screen, pixels
    engine::Vec2 size;  // the picture, design pixels
    float turn;         // degrees
    engine::Vec3 scale;
  } cases[] = {
      {"small", "corner", 1080, 1920, {200, 200}, 0, {1, 1, 1}},
      {"1000 pixels square", "corner", 1080, 1920, {1000, 1000}, 0, {1, 1, 1}},
      {"full width, 900 tall", "corner", 1080, 1920, {1080, 900}, 0, {1, 1, 1}},
      {"620 frame on a 1440 x 2560 screen", "corner", 1440, 2560, {620, 620}, 0, {1, 1, 1}},
      {"the whole of a 1440 x 2560 screen", "corner", 1440, 2560, {1080, 1920}, 0, {1, 1, 1}},
      {"odd size at a fractional scale", "corner", 1000, 1777, {777, 555}, 0, {1, 1, 1}},
      {"a quarter turn", "corner", 1080, 1920, {1000, 1000}, 90, {1, 1, 1}},
      {"small, a quarter turn", "corner", 1080, 1920, {300, 300}, 90, {1, 1, 1}},
      {"half a turn", "corner", 1080, 1920, {1000, 600}, 180, {1, 1, 1}},
      {"turned 30 degrees", "corner", 1080, 1920, {700, 700}, 30, {1, 1, 1}},
      {"mirrored left to right", "corner", 1080, 1920, {1000, 1000}, 0, {-1, 1, 1}},
      {"mirrored top to bottom", "corner", 1080, 1920, {1000, 800}, 0, {1, -1, 1}},
      {"turned inside a squashed parent: slanted", "corner", 1080, 1920, {900, 900}, 20, {0.6f, 1, 1}},
      {"plain colour, turned 30 degrees", "", 1080, 1920, {700, 700}, 30, {1, 1, 1}},
      {"plain colour, whole 1440 x 2560 screen", "", 1440, 2560, {1080, 1920}, 0, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WrongPixels(c.sprite, c.width, c.height, c.size, c.turn, c.scale), 0);
  }
}

// Two rows of full blocks, painted larger than SDL's software triangles can map (drawn as two
// triangles, they read outside the texture and crashed): nearly all of the text's box is lit.
TEST_F(LargePicture, BigTextIsWhole) {
  UiScene ui(1440, 2560);
  auto* label = ui.Add("Label", {}, {1080, 1200})->AddComponent<engine::Label>();
  label->text = "\u2588\u2588\u2588\u2588\n\u2588\u2588\u2588\u2588";
  label->fontSize = 220;
  ui.engine.Step();
  frontend::OffscreenRenderer renderer(art, ui.engine.log());
  std::string error;
  SDL_Surface* surface = renderer.Render(ui.engine, &error);
  ASSERT_NE(surface, nullptr) << error;
  // The lit box of the text, then a grid inside it.
  int left = surface->w, right = -1, top = surface->h, bottom = -1;
  for (int y = 0; y < surface->h; y += 2)
    for (int x = 0; x < surface->w; x += 2)
      if (frontend::PixelAt(surface, x, y).r > 128)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GT(right - left, 850) << "the text is narrower than expected";
  ASSERT_GT(bottom - top, 500);
  int lit = 0, samples = 0;
  for (int y = top + 4; y < bottom - 4; y += 7)
    for (int x = left + 4; x < right - 4; x += 7, ++samples) lit += frontend::PixelAt(surface, x, y).r > 128;
  EXPECT_GT(lit, samples * 9 / 10) << lit << " of " << samples << " samples lit";
}

}  // namespace

#endif
