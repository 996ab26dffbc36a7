/*
 * Checks how positions in design pixels turn into world units, and from there into window pixels,
 * for various screen shapes, match settings and cameras. The tests set up a UiScene, let the
 * engine step and compare transforms, with one reading taken before the first step. The numbers
 * rest on a 1080 by 1920 design with its origin in the centre and y pointing up.
 */
#include <gtest/gtest.h>

#include "frontend/view/view.h"
#include "ui_scene.h"

namespace {

constexpr float kTolerance = 1e-3f;

TEST(CanvasFit, DesignPixelsLandAtDocumentedWorldPositions) {
  // An orthographic size of 9.6 shows 19.2 units over the screen height, so on the design screen
  // 100 pixels make one unit. On the tall phone 2340 / 19.2 gives 121.875 pixels per unit, which
  // puts x = 540 at about 4.43. The moved camera adds its own offset: 1 + 2 = 3 and 1 - 1 = 0.
  const struct {
    const char* what;
    int width, height;
    float match, orthographicSize;
    engine::Vec3 cameraAt;
    engine::Vec3 design;
    engine::Vec2 world;
  } cases[] = {
      {"design screen", 1080, 1920, 0, 9.6f, {}, {540, 960, 0}, {5.4f, 9.6f}},
      {"centre is the camera", 1080, 1920, 0, 9.6f, {}, {0, 0, 0}, {0, 0}},
      {"same shape, smaller window", 540, 960, 0, 9.6f, {}, {540, -960, 0}, {5.4f, -9.6f}},
      // Taller than the design: the width fits, so design x = 540 is the screen's right edge.
      {"tall phone, width matched", 1080, 2340, 0, 9.6f, {}, {540, 0, 0}, {540.0f / (2340.0f / 19.2f), 0}},
      // A 3:4 tablet matching the height keeps the top edge at 9.6 units.
      {"tablet, height matched", 1440, 1920, 1, 9.6f, {}, {0, 960, 0}, {0, 9.6f}},
      {"camera moved", 1080, 1920, 0, 9.6f, {2, -1, -10}, {100, 100, 0}, {3, 0}},
      {"camera zoomed in", 1080, 1920, 0, 5, {}, {960, 0, 0}, {5, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiScene ui(c.width, c.height);
    ui.camera->orthographicSize = c.orthographicSize;
    ui.camera->transform().SetLocalPosition(c.cameraAt);
    ui.scaler->matchWidthOrHeight = c.match;
    engine::GameObject* probe = ui.Add("Probe", c.design, {10, 10});
    ui.engine.Step();
    const engine::Vec3 world = probe->transform().position();
    EXPECT_NEAR(world.x, c.world.x, kTolerance);
    EXPECT_NEAR(world.y, c.world.y, kTolerance);
  }
}

TEST(CanvasFit, CanvasRootSpansTheScreenInDesignPixels) {
  UiScene ui(1080, 2340);
  ui.engine.Step();
  EXPECT_NEAR(ui.canvas->transform().size.x, 1080, kTolerance);
  // With the width matched, one design pixel is one screen pixel here, so the canvas grows to 2340
  // and does not stay at the design's 1920.
  EXPECT_NEAR(ui.canvas->transform().size.y, 2340, kTolerance);
}

TEST(CanvasFit, FittedBeforeTheFirstFrameAndAgainAfterAResize) {
  UiScene ui(1080, 1920);
  engine::GameObject* probe = ui.Add("Probe", {540, 0, 0}, {10, 10});
  // Shown outside a build scope: placed at once, so positions read in Start are right.
  EXPECT_NEAR(probe->transform().position().x, 5.4f, kTolerance);

  ui.engine.screen() = {2160, 1920, 160};  // wider window, width matched: twice the pixels per design pixel
  ui.engine.Step();
  // 540 design pixels now cover 1080 screen pixels, and the unchanged height still gives 100
  // pixels per unit, hence 10.8.
  EXPECT_NEAR(probe->transform().position().x, 5.4f * 2, kTolerance);
}

TEST(CanvasFit, RendererViewPutsDesignPixelsOnScreenPixels) {
  UiScene ui(540, 960);
  engine::GameObject* corner = ui.Add("Corner", {-540, 960, 0}, {10, 10});
  engine::GameObject* centre = ui.Add("Centre", {0, 0, 0}, {10, 10});
  ui.engine.Step();
  const frontend::View view = frontend::MakeView(ui.engine.scene(), 540, 960);
  const engine::Vec2 topLeft = frontend::WorldToScreen(view, corner->transform().position());
  const engine::Vec2 middle = frontend::WorldToScreen(view, centre->transform().position());
  // Screen y runs downwards from the top edge, so the design's top left, (-540, 960), becomes (0,
  // 0), and its centre becomes half the window, (270, 480).
  EXPECT_NEAR(topLeft.x, 0, kTolerance);
  EXPECT_NEAR(topLeft.y, 0, kTolerance);
  EXPECT_NEAR(middle.x, 270, kTolerance);
  EXPECT_NEAR(middle.y, 480, kTolerance);
}

}  // namespace
