// Anchored rectangles follow their parent's edges when the screen changes size, and the camera
// framed on a canvas rectangle shows a world rectangle inside it.

#include "engine/ui/rect_anchor.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/camera_frame.h"
#include "engine/ui/canvas.h"

namespace {

// The size the test layouts are written for. With the origin at the centre and y up, its edges lie
// at x = -540 and 540 and at y = -960 and 960; the positions below are chosen against those
// numbers.
constexpr engine::Vec2 kDesign{1080, 1920};

class RectAnchorTest : public ::testing::Test {
 protected:
  RectAnchorTest() {
    // The screen starts at the design size, so one canvas unit is one pixel until a test resizes
    // it.
    engine.screen() = {1080, 1920, 160};
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 9.6f;
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    scaler = canvas->AddComponent<engine::CanvasScaler>();
  }
  // Without a parent the object goes straight under the canvas. The position is relative to the
  // parent, so layouts can be checked through localPosition alone.
  engine::GameObject* Add(const char* name, engine::Vec3 at, engine::Vec2 size, engine::GameObject* parent = nullptr) {
    auto* o = engine::GameObject::Create(name, parent ? parent : canvas);
    o->transform().SetLocalPosition(at);
    o->transform().size = size;
    return o;
  }
  // Setting the screen is not enough: the step runs the frame in which the anchors and the camera
  // frame react to the new size.
  void Resize(int width, int height) {
    engine.screen() = {width, height, 160};
    engine.Step();
  }
  // Holds only for a pivot in the middle, because it adds half the height to the pivot's position.
  // The test that moves the pivot reads localPosition directly instead.
  static float Top(const engine::GameObject* o) { return o->transform().localPosition().y + o->transform().size.y / 2; }
  static float Bottom(const engine::GameObject* o) {
    return o->transform().localPosition().y - o->transform().size.y / 2;
  }

  // Constructed before the constructor's body runs, which creates objects in it. The pointers
  // below are plain references to those objects and free nothing.
  engine::Engine engine;
  engine::Camera* camera = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;
};

TEST_F(RectAnchorTest, PinnedAndStretchedRectanglesFollowTheScreensEdges) {
  // The panel fills the canvas, so its children also have a 1080 x 1920 parent at the design size
  // and can be attached with the same kDesign.
  auto* panel = Add("Panel", {0, 0, 0}, kDesign);
  engine::RectAnchor::Attach(*panel, engine::anchors::kStretch, kDesign);
  // Touches the top edge: 875 + 170 / 2 = 960.
  auto* bar = Add("Bar", {0, 875, 0}, {1080, 170}, panel);
  engine::RectAnchor::Attach(*bar, engine::anchors::kTop, kDesign);
  // Touches the bottom edge: -790 - 340 / 2 = -960. The x of 100 shows that a sideways offset
  // survives as well.
  auto* controls = Add("Controls", {100, -790, 0}, {1080, 340}, panel);
  engine::RectAnchor::Attach(*controls, engine::anchors::kBottom, kDesign);
  auto* icon = Add("Icon", {-300, 10, 0}, {90, 90}, bar);  // no anchor: follows its parent's centre
  // Spans y from 30 - 495 = -465 to 30 + 495 = 525, which leaves 495 below it and 435 above it.
  auto* middle = Add("Middle", {0, 30, 0}, {1080, 990}, panel);
  engine::RectAnchor::Attach(*middle, engine::anchors::kStretch, kDesign);
  engine.Step();
  EXPECT_EQ(bar->transform().localPosition().y, 875) << "at the design size nothing moves";
  EXPECT_EQ(controls->transform().localPosition().x, 100);

  Resize(1080, 2340);  // taller: the canvas is 1080 x 2340 design pixels
  EXPECT_EQ(panel->transform().size.y, 2340);
  EXPECT_FLOAT_EQ(Top(bar), 1170) << "the bar stays at the top";
  EXPECT_FLOAT_EQ(bar->transform().size.y, 170) << "with its own height";
  EXPECT_FLOAT_EQ(Bottom(controls), -1170) << "the controls stay at the bottom";
  EXPECT_FLOAT_EQ(controls->transform().localPosition().x, 100);
  // Half of 2340 is 1170, so the top lands at 735 and the bottom at -675: the height grows from
  // 990 to 1410 while both gaps stay as designed.
  EXPECT_FLOAT_EQ(Top(middle), 1170 - 435) << "the middle keeps its distance to both edges";
  EXPECT_FLOAT_EQ(Bottom(middle), -1170 + 495);
  EXPECT_EQ(icon->transform().localPosition().x, -300);

  Resize(1080, 1920);  // and back
  EXPECT_FLOAT_EQ(bar->transform().localPosition().y, 875);
  EXPECT_FLOAT_EQ(middle->transform().size.y, 990);
}

// A resize places the bar from its attached layout, not from where it was moved to. At 2400 high
// its top is 2400 / 2 = 1200; shifting the moved bar by the extra 240 would give only 500 + 240 +
// 85 = 825.
TEST_F(RectAnchorTest, AMovedRectangleStaysMovedUntilTheScreenChanges) {
  auto* bar = Add("Bar", {0, 875, 0}, {1080, 170});
  engine::RectAnchor::Attach(*bar, engine::anchors::kTop, kDesign);
  engine.Step();
  bar->transform().SetLocalPosition({0, 500, 0});  // a tween moving it
  engine.RunFrames(3);
  EXPECT_EQ(bar->transform().localPosition().y, 500);
  Resize(1080, 2400);
  EXPECT_FLOAT_EQ(Top(bar), 1200);
}

TEST_F(RectAnchorTest, ThePivotIsKept) {
  auto* label = Add("Label", {-540, 960, 0}, {300, 100});
  label->transform().pivot = {0, 1};  // its top left corner at the screen's top left
  engine::RectAnchor::Attach(*label, {{0, 1}, {0, 1}}, kDesign);
  // The scale is 1440 / 1080 = 4/3 and 3200 / (4/3) = 2400, so the top left corner is at (-540,
  // 1200).
  Resize(1440, 3200);  // 1080 x 2400 design pixels
  EXPECT_FLOAT_EQ(label->transform().localPosition().x, -540);
  EXPECT_FLOAT_EQ(label->transform().localPosition().y, 1200);
}

TEST_F(RectAnchorTest, TheFramedCameraShowsTheWorldRectangleInsideTheArea) {
  auto* area = Add("Area", {0, 30, 0}, {1080, 990});
  engine::RectAnchor::Attach(*area, engine::anchors::kStretch, kDesign);
  auto* frame = camera->gameObject().AddComponent<engine::CameraFrame>();
  frame->area.Reset(area);
  frame->worldCentre = {0, 1.5f};
  frame->worldSize = {6.4f, 6.4f};
  // The tighter side changes between the sizes. At 1920 high the area is 990 tall, and 990 / 6.4
  // is less than 1080 / 6.4, so height limits the zoom; at 2340 it is 1410 tall and width does.
  // The last size has half a pixel per design pixel.
  for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{540, 1200}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    Resize(width, height);
    // The camera shows 2 * orthographicSize world units over the screen's height. Read it after
    // the resize, since framing may change the size.
    const float pixelsPerUnit = static_cast<float>(height) / (2 * camera->orthographicSize);
    // The world rectangle's centre lands on the area's centre, its size inside the area.
    const float perDesignPixel = scaler->ScaleFor(static_cast<float>(width), static_cast<float>(height));
    const engine::Vec3 areaCentre = area->transform().localPosition();
    const engine::Vec3 cameraAt = camera->transform().position();
    // The camera's position maps to the middle of the screen, so an offset from it times
    // pixelsPerUnit is a distance in pixels from that middle, as is the scaled canvas position.
    // Half a pixel of rounding is allowed.
    EXPECT_NEAR((frame->worldCentre.x - cameraAt.x) * pixelsPerUnit, areaCentre.x * perDesignPixel, 0.5f);
    EXPECT_NEAR((frame->worldCentre.y - cameraAt.y) * pixelsPerUnit, areaCentre.y * perDesignPixel, 0.5f);
    const float shown = frame->worldSize.y * pixelsPerUnit;
    EXPECT_LE(shown, area->transform().size.y * perDesignPixel + 0.5f);
    EXPECT_LE(frame->worldSize.x * pixelsPerUnit, area->transform().size.x * perDesignPixel + 0.5f);
    // A canvas point keeps its place: the world position of the area's centre is the world
    // rectangle's centre.
    const engine::Vec3 areaInWorld = area->transform().position();
    EXPECT_NEAR(areaInWorld.x, frame->worldCentre.x, 1e-3f);
    EXPECT_NEAR(areaInWorld.y, frame->worldCentre.y, 1e-3f);
  }
}

// The smaller of the two ratios wins. For 1920 x 1080 they are 1.78 and 0.5625; for 1080 x 2340
// they are 1 and about 1.22.
TEST_F(RectAnchorTest, AnExpandingCanvasAlwaysShowsItsWholeReference) {
  scaler->expand = true;
  EXPECT_FLOAT_EQ(scaler->ScaleFor(1920, 1080), 1080.0f / 1920.0f);  // landscape: by the height
  EXPECT_FLOAT_EQ(scaler->ScaleFor(1080, 2340), 1.0f);               // tall: by the width
}

}  // namespace
