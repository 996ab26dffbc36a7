// The canvas fitting by the screen's shape, and the position probe's log line.

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "support/game_test.h"
#include "ui/DebugWorldPosition.h"
#include "ui/VantrelCanvasAspectRatio.h"

namespace {

using CanvasAspectRatioTest = GameTest;

// The limit is 9 / 16 = 0.5625. At 1080 x 1920 the ratio equals it and the scaler keeps its 0.3;
// at 1536 x 2048 it is 0.75, so the match becomes 1, the height alone.
TEST_F(CanvasAspectRatioTest, WiderThanNineBySixteenMatchesTheHeight) {
  const struct {
    int width, height;
    float match;
    const char* logged;
  } cases[] = {
      {1080, 1920, 0.3f, "current aspect ratio ---->0.5625"},      // the design shape keeps the scene's value
      {1080, 2340, 0.3f, "current aspect ratio ---->0.46153846"},  // a taller phone too
      {1536, 2048, 1.0f, "current aspect ratio ---->0.75"},        // a 3 : 4 tablet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    // The screen size is set before the component is added: no frame is stepped below, so the fit
    // must be made by the end of the build scope.
    engine.screen().width = c.width;
    engine.screen().height = c.height;
    engine::GameObject* canvas = MakeObject("Canvas");
    {
      engine::Scene::BuildScope build(engine.scene());
      canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.3f;
      canvas->AddComponent<VantrelCanvasAspectRatio>();
    }
    EXPECT_FLOAT_EQ(canvas->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match);
    EXPECT_TRUE(engine.log().ContainsLine(c.logged));
    // Removed at once, so that the next case does not find two canvases.
    engine::DestroyImmediate(canvas);
  }
}

TEST_F(CanvasAspectRatioTest, PositionProbeLogsTheWorldPosition) {
  engine::GameObject* parent = MakeObject("Parent");
  parent->transform().SetLocalPosition({1, 2, 0});
  engine::GameObject* probe = MakeObject("Probe", parent);
  probe->transform().SetLocalPosition({0.5f, 0, -3});
  // Parent and local positions add up: 1 + 0.5 = 1.5, 2 + 0 = 2 and 0 - 3 = -3. A probe that
  // logged its local place would give 0.5, 0 and -3.
  probe->AddComponent<DebugWorldPosition>()->ShowPosition();
  EXPECT_TRUE(engine.log().ContainsLine("pos -> x1.5, y-->2, z -->-3"));
}

}  // namespace
