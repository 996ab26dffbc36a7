// Off-screen drawing: what a screenshot shows where the scene puts things.
#if BERRIMAX_HAS_SDL

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_renderer.h"
#include "frontend/sdl/offscreen_renderer.h"
#include "ui_scene.h"

namespace {

// 108 x 192 pixels: one screen pixel is 10 design pixels; design (0, 0) is pixel (54, 96).
constexpr int kWidth = 108, kHeight = 192;

struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};
std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(art / "symbols");
    std::ofstream(art / "symbols" / "blue.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                                                   "<rect width='64' height='64' fill='#0000ff'/></svg>";
    ui.engine.log().StartCapture();
  }
  void TearDown() override { std::filesystem::remove_all(art); }

  // Draws the current frame and reads one pixel.
  Rgb At(int x, int y) {
    std::string error;
    SDL_Surface* surface = renderer.Render(ui.engine, &error);
    EXPECT_NE(surface, nullptr) << error;
    const SDL_Color c = frontend::PixelAt(surface, x, y);
    return {c.r, c.g, c.b};
  }
  engine::Image* AddImage(engine::Vec3 at, engine::Vec2 size, engine::Color color, const char* sprite = "") {
    auto* image = ui.Add("Image", at, size)->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = sprite;
    return image;
  }

  UiScene ui{kWidth, kHeight};
  std::filesystem::path art = std::filesystem::temp_directory_path() / ("berrimax_art_" + std::to_string(::getpid()));
  frontend::OffscreenRenderer renderer{art, ui.engine.log()};
};

TEST_F(Screenshot, ImagesAppearWherePlacedOverTheBackground) {
  ui.camera->backgroundColor = {0, 0, 0.5f, 1};
  AddImage({200, 300, 0}, {200, 200}, engine::Color::Red());  // pixels 64..84, 56..76
  ui.engine.Step();
  EXPECT_EQ(At(74, 66), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(54, 96), (Rgb{0, 0, 128}));
  EXPECT_EQ(At(90, 66), (Rgb{0, 0, 128}));
}

TEST_F(Screenshot, PicturesFollowTheirLook) {
  const struct {
    const char* what;
    const char* sprite;
    bool grey;
    float fill;
    engine::Vec3 turn;
    Rgb inside, rightPart;  // at pixels (50, 96) and (62, 96) of a 200 x 100 picture at the centre
  } cases[] = {
      {"plain colour", "", false, 1, {}, {255, 0, 0}, {255, 0, 0}},
      {"grey material", "", true, 1, {}, {76, 76, 76}, {76, 76, 76}},
      {"half filled from the left", "", false, 0.5f, {}, {255, 0, 0}, {0, 0, 0}},
      {"turned 60 degrees about Y: half as wide", "", false, 1, {0, 60, 0}, {255, 0, 0}, {0, 0, 0}},
      {"art from its SVG file", "symbols/blue", false, 1, {}, {0, 0, 255}, {0, 0, 255}},
      {"missing art is magenta", "symbols/none", false, 1, {}, {255, 0, 255}, {255, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Image* image = AddImage({}, {200, 100}, engine::Color::Red(), c.sprite);
    if (*c.sprite) image->color = engine::Color::White();
    if (c.grey) image->material = std::make_shared<engine::Material>(engine::Material{"GrayScale"});
    image->fillAmount = c.fill;
    image->transform().SetLocalEulerAngles(c.turn);
    ui.engine.Step();
    EXPECT_EQ(At(50, 96), c.inside);
    EXPECT_EQ(At(62, 96), c.rightPart);
    engine::DestroyImmediate(&image->gameObject());
  }
}

TEST_F(Screenshot, MissingArtIsReportedOnce) {
  AddImage({}, {100, 100}, engine::Color::White(), "symbols/none");
  ui.engine.Step();
  At(0, 0);
  At(0, 0);
  int reports = 0;
  for (const auto& line : ui.engine.log().Captured()) reports += line.text.find("symbols/none") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

TEST_F(Screenshot, WorldSpritesUseWorldUnits) {
  engine::GameObject* cell = engine::GameObject::Create("Cell");
  cell->transform().SetLocalPosition({-2, 0, 0});  // 20 pixels left of the centre
  auto* sprite = cell->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = "symbols/blue";
  sprite->size = {1, 1};
  ui.engine.Step();
  EXPECT_EQ(At(34, 96), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(34, 103), (Rgb{0, 0, 0}));
}

TEST_F(Screenshot, LabelsPaintTheirTextInsideTheirRectangle) {
  auto* label = ui.Add("Label", {0, 0, 0}, {1000, 300})->AddComponent<engine::Label>();
  label->text = "<size=200>MMMM</size>";
  ui.engine.Step();
  std::string error;
  SDL_Surface* surface = renderer.Render(ui.engine, &error);
  ASSERT_NE(surface, nullptr) << error;
  int lit = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool on = frontend::PixelAt(surface, x, y).r > 128;
      const bool inRect = x >= 4 && x < 104 && y >= 81 && y < 111;
      (inRect ? lit : outside) += on;
    }
  EXPECT_GT(lit, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(Screenshot, SavesAPngFile) {
  AddImage({}, {200, 200}, engine::Color::Red());
  ui.engine.Step();
  const auto file = art / "shot.png";
  std::string error;
  ASSERT_TRUE(renderer.Screenshot(ui.engine, file, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_FALSE(renderer.Screenshot(ui.engine, art / "no" / "such" / "dir.png", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace

#endif
