// Off-screen drawing: what a screenshot shows where the scene puts things.
#if BERRIMAX_HAS_SDL

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/toggle.h"
#include "frontend/sdl/offscreen_renderer.h"
#include "ui_scene.h"

namespace {

// 108 x 192 pixels: one screen pixel is 10 design pixels; design (0, 0) is pixel (54, 96).
constexpr int kWidth = 108, kHeight = 192;

struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};
// Lets gtest print the colours in a failed comparison.
std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Each test gets its own scene, a renderer for it and an art folder holding one plain blue
// picture, known to the scene as symbols/blue.
class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(art / "symbols");
    std::ofstream(art / "symbols" / "blue.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                                                   "<rect width='64' height='64' fill='#0000ff'/></svg>";
    // Capturing starts before anything is drawn, so a test can count what the renderer reported.
    ui.engine.log().StartCapture();
  }
  void TearDown() override { std::filesystem::remove_all(art); }

  // Draws the current frame and reads one pixel.
  Rgb At(int x, int y) {
    // Renders the whole frame at each call but does not step the engine, so a test calls Step
    // after its changes and before this.
    std::string error;
    SDL_Surface* surface = renderer.Render(ui.engine, &error);
    EXPECT_NE(surface, nullptr) << error;
    const SDL_Color c = frontend::PixelAt(surface, x, y);
    return {c.r, c.g, c.b};
  }
  // With an empty sprite the picture is a plain rectangle of the given colour; with a named one
  // the colour tints the art.
  engine::Image* AddImage(engine::Vec3 at, engine::Vec2 size, engine::Color color, const char* sprite = "") {
    auto* image = ui.Add("Image", at, size)->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = sprite;
    return image;
  }

  UiScene ui{kWidth, kHeight};
  std::filesystem::path art = std::filesystem::temp_directory_path() / ("berrimax_art_" + std::to_string(::getpid()));
  // Built from art and from the engine's log, so it has to stay declared after both: members are
  // initialised in the order they are declared.
  frontend::OffscreenRenderer renderer{art, ui.engine.log()};
};

TEST_F(Screenshot, ImagesAppearWherePlacedOverTheBackground) {
  // A blue of 0.5 comes out as 0.5 x 255 = 127.5, rounded to 128.
  ui.camera->backgroundColor = {0, 0, 0.5f, 1};
  AddImage({200, 300, 0}, {200, 200}, engine::Color::Red());  // pixels 64..84, 56..76
  ui.engine.Step();
  EXPECT_EQ(At(74, 66), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(54, 96), (Rgb{0, 0, 128}));
  // Level with the picture but 6 pixels past its right edge at 84, so the background shows.
  EXPECT_EQ(At(90, 66), (Rgb{0, 0, 128}));
}

TEST_F(Screenshot, PicturesFollowTheirLook) {
  const struct {
    const char* what;
    const char* sprite;
    bool grey;
    float fill;
    engine::Vec3 turn;
    // The picture covers pixels 44..64 across. Half filled, it keeps 44..54; turned 60 degrees
    // about Y, it narrows to 49..59; a quarter turn makes it 10 pixels wide, again 49..59. Pixel
    // 50 is thus inside in each case, while 62 falls on the black background in those ones.
    Rgb inside, rightPart;  // at pixels (50, 96) and (62, 96) of a 200 x 100 picture at the centre
    engine::Color artTint = engine::Color::White();
  } cases[] = {
      {"plain colour", "", false, 1, {}, {255, 0, 0}, {255, 0, 0}},
      {"grey material", "", true, 1, {}, {76, 76, 76}, {76, 76, 76}},
      {"half filled from the left", "", false, 0.5f, {}, {255, 0, 0}, {0, 0, 0}},
      {"turned 60 degrees about Y: half as wide", "", false, 1, {0, 60, 0}, {255, 0, 0}, {0, 0, 0}},
      {"art from its SVG file", "symbols/blue", false, 1, {}, {0, 0, 255}, {0, 0, 255}},
      {"art half filled", "symbols/blue", false, 0.5f, {}, {0, 0, 255}, {0, 0, 0}},
      {"art turned 60 degrees about Y", "symbols/blue", false, 1, {0, 60, 0}, {0, 0, 255}, {0, 0, 0}},
      {"opaque art faded to half", "symbols/blue", false, 1, {}, {0, 0, 128}, {0, 0, 128}, {1, 1, 1, 0.5f}},
      {"opaque art tinted", "symbols/blue", false, 1, {}, {0, 0, 128}, {0, 0, 128}, {1, 1, 0.5f, 1}},
      {"art a quarter turned, faded", "symbols/blue", false, 1, {0, 0, 90}, {0, 0, 128}, {0, 0, 0}, {1, 1, 1, 0.5f}},
      {"missing art is magenta", "symbols/none", false, 1, {}, {255, 0, 255}, {255, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Image* image = AddImage({}, {200, 100}, engine::Color::Red(), c.sprite);
    // Art is multiplied by the colour, so the red meant for plain rectangles would turn the blue
    // art black; art cases use their own tint instead.
    if (*c.sprite) image->color = c.artTint;
    // Red turned grey is its share of brightness, 0.299 x 255 = 76, the value the grey case
    // expects in all three channels.
    if (c.grey) image->material = std::make_shared<engine::Material>(engine::Material{"GrayScale"});
    image->fillAmount = c.fill;
    image->transform().SetLocalEulerAngles(c.turn);
    ui.engine.Step();
    EXPECT_EQ(At(50, 96), c.inside);
    EXPECT_EQ(At(62, 96), c.rightPart);
    // Removed at once, or this picture would still show beside the next, narrower one.
    engine::DestroyImmediate(&image->gameObject());
  }
}

TEST_F(Screenshot, MissingArtIsReportedOnce) {
  AddImage({}, {100, 100}, engine::Color::White(), "symbols/none");
  ui.engine.Step();
  // Two full renders of the same missing picture; only the first may write to the log.
  At(0, 0);
  At(0, 0);
  int reports = 0;
  for (const auto& line : ui.engine.log().Captured()) reports += line.text.find("symbols/none") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

TEST_F(Screenshot, WorldSpritesUseWorldUnits) {
  engine::GameObject* cell = engine::GameObject::Create("Cell");
  // One world unit is 10 pixels here, so the sprite is centred on pixel (34, 96) and covers 29..39
  // across and 91..101 down. Row 103 is just below it.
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
  // The markup's 200 design pixels make letters of 20 pixels in a rectangle 30 pixels tall, so the
  // line fits without touching the edges.
  label->text = "<size=200>MMMM</size>";
  ui.engine.Step();
  std::string error;
  SDL_Surface* surface = renderer.Render(ui.engine, &error);
  ASSERT_NE(surface, nullptr) << error;
  int lit = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool on = frontend::PixelAt(surface, x, y).r > 128;
      // The label's rectangle in pixels: 54 - 50 to 54 + 50 across, 96 - 15 to 96 + 15 down, the
      // far edges excluded.
      const bool inRect = x >= 4 && x < 104 && y >= 81 && y < 111;
      (inRect ? lit : outside) += on;
    }
  EXPECT_GT(lit, 100);
  EXPECT_EQ(outside, 0);
}

// The box of bright pixels on the frame, or an empty box when none.
struct Box {
  // The box starts inside out, so the first bright pixel sets all four edges. If there is none,
  // right stays -1, which is what the tests look at to tell that nothing was drawn.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  // Both edges are lit pixels, hence the + 1: a box from 4 to 4 is one pixel wide.
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};
// Scans kWidth x kHeight pixels, so it suits only frames of this file's size. Red above 128 leaves
// out the fainter half of the smoothed letter edges, so the box may be a pixel tighter than the
// text.
Box LitBox(SDL_Surface* surface) {
  Box box;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (frontend::PixelAt(surface, x, y).r > 128)
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
  return box;
}

TEST_F(Screenshot, LabelsAlignAndBreakLinesInTheirRectangle) {
  // The rectangle is 1000 x 300 design pixels at the centre: pixels 4..104 across, 81..111 down.
  using A = engine::TextAlign;
  const struct {
    const char* what;
    const char* text;
    A alignment;
    bool wrap;
    Box near;          // expected edges, each within 3 pixels; -1: not checked
    int minLines = 1;  // at least this many lines of 10 pixel text
    int maxLines = 1;
  } cases[] = {
      {"centred", "MM", A::MiddleCenter, true, {-1, -1, -1, -1}},
      {"upper left", "MM", A::UpperLeft, true, {4, 81, -1, -1}},
      {"lower right", "MM", A::LowerRight, true, {-1, -1, 103, 110}},
      {"line break", "MM\nMM", A::MiddleCenter, true, {-1, -1, -1, -1}, 2, 2},
      {"wrapped at the width", "MMMMMMMM MMMMMMMM MMMMMMMM", A::MiddleCenter, true, {-1, -1, -1, -1}, 3, 3},
      {"no wrapping", "MMMMMMMM MMMMMMMM", A::MiddleCenter, false, {-1, -1, -1, -1}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* label = ui.Add("Label", {0, 0, 0}, {1000, 300})->AddComponent<engine::Label>();
    label->text = c.text;
    label->fontSize = 100;
    label->alignment = c.alignment;
    label->wrap = c.wrap;
    label->shrinkToFit = false;  // the lines as they break, overflowing or not
    ui.engine.Step();
    std::string error;
    const Box box = LitBox(renderer.Render(ui.engine, &error));
    ASSERT_GE(box.right, 0) << error;
    // A negative expected edge matches anything; the others allow 3 pixels for the space around a
    // letter and its smoothed edge.
    const auto near = [](int actual, int expected) { return expected < 0 || std::abs(actual - expected) <= 3; };
    EXPECT_TRUE(near(box.left, c.near.left) && near(box.top, c.near.top) && near(box.right, c.near.right) &&
                near(box.bottom, c.near.bottom))
        << "lit box " << box.left << ", " << box.top << " .. " << box.right << ", " << box.bottom;
    // A single centred line must be centred on the screen's middle column, 54, even when it
    // overflows the rectangle on both sides.
    if (c.alignment == A::MiddleCenter && c.minLines == 1) {
      EXPECT_NEAR((box.left + box.right) / 2, 54, 2);
    }
    // A capital of 10 pixel text is 7 to 9 pixels tall and each further line adds 10 to 13. Three
    // lines must therefore measure 27 to 35, and an unwrapped line at most 9, which a second line
    // would exceed.
    EXPECT_GE(box.height(), 7 + (c.minLines - 1) * 10);
    EXPECT_LE(box.height(), 9 + (c.maxLines - 1) * 13);
    // Each case adds its own label at the same place, so the old one has to go before the next is
    // measured.
    engine::DestroyImmediate(&label->gameObject());
  }
}

TEST_F(Screenshot, TextTooLargeShrinksIntoItsRectangleButNotBelowItsMinimum) {
  // A rectangle of 400 x 200 design pixels: pixels 34..74 across, 86..106 down.
  const struct {
    const char* what;
    const char* text;
    bool wrap;
    int minFontSize;
    bool inside;
  } cases[] = {
      {"one long line", "MMMMMMMMMMMM", false, 20, true},
      {"words on lines of their own", "MMMM MMMM MMMM MMMM", true, 20, true},
      {"markup shrinks with the text", "<size=60>BET </size>MMMMMMMMM", false, 20, true},
      {"the minimum holds", "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", false, 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* label = ui.Add("Label", {0, 0, 0}, {400, 200})->AddComponent<engine::Label>();
    label->text = c.text;
    // 120 design pixels are 12 on the screen, too large for each of these texts in a rectangle of
    // 40 x 20 pixels. shrinkToFit is not set here: the test relies on it being on by default.
    label->fontSize = 120;
    label->wrap = c.wrap;
    // In the last case the minimum of 60 keeps the text at 6 pixels, and 40 letters of that size
    // cannot fit in 40 pixels, so the text has to stick out.
    label->minFontSize = c.minFontSize;
    ui.engine.Step();
    std::string error;
    const Box box = LitBox(renderer.Render(ui.engine, &error));
    ASSERT_GE(box.right, 0) << error;
    const bool inside = box.left >= 34 && box.right <= 74 && box.top >= 86 && box.bottom <= 106;
    EXPECT_EQ(inside, c.inside) << "lit box " << box.left << ", " << box.top << " .. " << box.right << ", "
                                << box.bottom;
    if (c.inside) {
      // Fitting alone would also pass with tiny text; filling at least 30 of the 40 pixels shows
      // that shrinking stopped in time.
      EXPECT_GE(box.right - box.left, 30) << "shrunk no more than needed";
    }
    engine::DestroyImmediate(&label->gameObject());
  }
}

// Scene parts for the looks below.
void AddButton(UiScene& ui, bool pressed, bool interactable) {
  engine::GameObject* b = ui.Add("Button", {}, {200, 200});
  b->AddComponent<engine::Image>();
  auto* button = b->AddComponent<engine::Button>();
  // The state is set directly, without a pointer event, so only the drawing of that state is
  // tested.
  button->pressed = pressed;
  button->interactable = interactable;
}
// No picture is added: the toggle draws its own track and knob, on pixels 34..74 across. The knob
// sits in the right half when on and in the left when off, so the cases look for the track's
// colour in the other half.
void AddSwitch(UiScene& ui, bool on) { ui.Add("Switch", {}, {400, 200})->AddComponent<engine::Toggle>()->SetIsOn(on); }
// The line is a world object and not part of the canvas, so it needs nothing from the scene passed
// in; the parameter is there to match the other builders.
void AddRedLine(UiScene&) {
  auto* line = engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
  // The line is centred on row 96 - 20 = 76 and 5 pixels thick, so it ends near row 73, and row 70
  // is background.
  line->positions = {{-3, 2, 0}, {3, 2, 0}};  // 20 pixels above the centre
  line->startWidth = line->endWidth = 0.5f;   // 5 pixels
  line->startColor = line->endColor = engine::Color::Red();
}

TEST_F(Screenshot, ControlsAndLinesHaveTheirLooks) {
  const struct {
    const char* what;
    std::function<void(UiScene&)> build;
    int x, y;  // the pixel to look at
    Rgb colour;
  } cases[] = {
      {"button", [](UiScene& ui) { AddButton(ui, false, true); }, 54, 96, {255, 255, 255}},
      {"pressed button", [](UiScene& ui) { AddButton(ui, true, true); }, 54, 96, {199, 199, 199}},
      {"disabled button", [](UiScene& ui) { AddButton(ui, false, false); }, 54, 96, {77, 77, 77}},
      {"switch on: green track", [](UiScene& ui) { AddSwitch(ui, true); }, 40, 96, {69, 191, 97}},
      {"switch on: knob at the right", [](UiScene& ui) { AddSwitch(ui, true); }, 64, 96, {255, 255, 255}},
      {"switch off: grey track", [](UiScene& ui) { AddSwitch(ui, false); }, 68, 96, {107, 110, 122}},
      {"switch off: knob at the left", [](UiScene& ui) { AddSwitch(ui, false); }, 44, 96, {255, 255, 255}},
      {"thick world line", AddRedLine, 54, 76, {255, 0, 0}},
      {"beside the line", AddRedLine, 54, 70, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own scene and renderer, so nothing needs removing afterwards; from the
    // fixture only the art folder is used.
    UiScene scene(kWidth, kHeight);
    c.build(scene);
    scene.engine.Step();
    frontend::OffscreenRenderer shots(art, scene.engine.log());
    std::string error;
    const SDL_Color p = frontend::PixelAt(shots.Render(scene.engine, &error), c.x, c.y);
    // A difference of 2 per channel allows for rounding when colours are multiplied and blended.
    EXPECT_NEAR(p.r, c.colour.r, 2);
    EXPECT_NEAR(p.g, c.colour.g, 2);
    EXPECT_NEAR(p.b, c.colour.b, 2);
  }
}

TEST_F(Screenshot, SavesAPngFile) {
  AddImage({}, {200, 200}, engine::Color::Red());
  ui.engine.Step();
  // Kept in the art folder so that TearDown removes it too.
  const auto file = art / "shot.png";
  std::string error;
  ASSERT_TRUE(renderer.Screenshot(ui.engine, file, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  // A PNG file starts with a byte that is not text, followed by the letters PNG, so the comparison
  // begins at the second byte.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  // The folders no/such do not exist and are not created for the caller: saving returns false and
  // puts the reason in error.
  EXPECT_FALSE(renderer.Screenshot(ui.engine, art / "no" / "such" / "dir.png", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace

#endif
