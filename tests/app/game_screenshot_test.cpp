// The main screen as a screenshot shows it, drawn off-screen with the game's own art: not
// blank, every picture found, and the machine, the labels and the buttons drawn inside the
// rectangles the layout gives them. No golden images: each object is found by drawing the
// frame with and without it and looking where the pixels changed.
#if BERRIMAX_HAS_SDL

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/scene/game_scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_renderer.h"
#include "frontend/sdl/offscreen_renderer.h"
#include "frontend/view/view.h"
#include "support/game_test.h"

namespace {

// Half the design size: one screen pixel is two design pixels.
constexpr int kWidth = 540, kHeight = 960;

using Frame = std::vector<std::uint32_t>;  // ARGB, row by row

struct Box {
  int left, top, right, bottom;  // screen pixels, right and bottom excluded
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int area() const { return (right - left) * (bottom - top); }
};

class GameScreenshot : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.screen() = {kWidth, kHeight, 160};
    BuildGameScene(engine);
    Step();
    Step();  // the silent login with the fake's stored token uncovers the game
  }

  Frame Draw() {
    std::string error;
    SDL_Surface* surface = renderer.Render(engine, &error);
    EXPECT_NE(surface, nullptr) << error;
    Frame frame;
    if (!surface) return frame;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                               y * surface->pitch);
      frame.insert(frame.end(), row, row + surface->w);
    }
    return frame;
  }

  // Where the layout puts the object: its rectangle (a sprite's size for world objects)
  // through its transform onto the screen, widened by a pixel for edge smoothing.
  Box ScreenBox(const engine::GameObject& object) {
    const frontend::View view = frontend::MakeView(engine.scene(), kWidth, kHeight);
    frontend::LocalRect rect = frontend::RectOf(object.transform());
    if (const auto* sprite = object.GetComponent<engine::SpriteRenderer>())
      rect = {-sprite->size.x / 2, -sprite->size.y / 2, sprite->size.x / 2, sprite->size.y / 2};
    const engine::Mat4 toWorld = object.transform().LocalToWorld();
    Box box{kWidth, kHeight, 0, 0};
    for (float x : {rect.left, rect.right})
      for (float y : {rect.bottom, rect.top}) {
        const engine::Vec2 p = frontend::WorldToScreen(view, toWorld.TransformPoint({x, y, 0}));
        box = {std::min(box.left, static_cast<int>(p.x) - 1), std::min(box.top, static_cast<int>(p.y) - 1),
               std::max(box.right, static_cast<int>(p.x) + 2), std::max(box.bottom, static_cast<int>(p.y) + 2)};
      }
    return box;
  }

  // Turns off every picture and text of the object and its children; the returned call turns
  // back on what was on (a reel cell keeps most of its strip off).
  static std::function<void()> HideDrawing(engine::GameObject& object) {
    std::vector<engine::Component*> hidden;
    auto hide = [&hidden](auto components) {
      for (engine::Component* c : components)
        if (c->enabled()) c->SetEnabled(false), hidden.push_back(c);
    };
    hide(object.GetComponentsInChildren<engine::Image>());
    hide(object.GetComponentsInChildren<engine::Label>());
    hide(object.GetComponentsInChildren<engine::SpriteRenderer>());
    return [hidden] {
      for (engine::Component* c : hidden) c->SetEnabled(true);
    };
  }

  std::uint32_t Background() {
    const engine::Color c = frontend::MakeView(engine.scene(), kWidth, kHeight).background;
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return 0xff000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
  }

  frontend::OffscreenRenderer renderer{BERRIMAX_RESOURCES_DIR "/art", engine.log()};
};

TEST_F(GameScreenshot, TheMainScreenIsDrawnWithAllItsArt) {
  const Frame frame = Draw();
  ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth * kHeight));
  const std::uint32_t background = Background();
  const auto plain = std::count(frame.begin(), frame.end(), background);
  // The camera's colour shows between the parts, and the parts cover a good share of it.
  EXPECT_GT(plain, frame.size() / 5);
  EXPECT_LT(plain, frame.size() * 4 / 5);
  EXPECT_GT(std::set<std::uint32_t>(frame.begin(), frame.end()).size(), 500u) << "flat colours only";
  // Missing art is drawn as a magenta box.
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 0xffff00ffu), 0);
  EXPECT_FALSE(Logged("art not found"));
}

TEST_F(GameScreenshot, PartsAreDrawnWhereTheLayoutPutsThem) {
  const struct {
    const char* path;
    double covered;  // at least this share of the rectangle is the object's own
  } cases[] = {
      {"SlotMachine/Reels/Cell0", 0.8},
      {"SlotMachine/Reels/Cell4", 0.8},
      {"SlotMachine/Reels/Cell8", 0.8},
      {"Canvas/MainPanel/TopBar", 0.9},
      {"Canvas/MainPanel/TopBar/CoinIcon", 0.4},
      {"Canvas/MainPanel/TopBar/CoinLabel", 0.03},
      {"Canvas/MainPanel/TopBar/VipLabel", 0.005},
      {"Canvas/MainPanel/BetRow/BetLabel", 0.03},
      {"Canvas/MainPanel/BetRow/BetMinusButton", 0.5},
      {"Canvas/MainPanel/BetRow/BetPlusButton", 0.5},
      {"Canvas/MainPanel/SpinPanel/SpinButton", 0.5},
      {"Canvas/MainPanel/SpinPanel/AutoButton", 0.5},
      {"Canvas/MainPanel/SpinPanel/VipSlotButton", 0.5},
      {"Canvas/MainPanel/SpinPanel/HomeButton", 0.5},
  };
  const Frame shown = Draw();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    engine::GameObject* object = engine.scene().Find(c.path);
    ASSERT_NE(object, nullptr);
    const std::function<void()> show = HideDrawing(*object);
    const Frame hidden = Draw();
    show();
    ASSERT_EQ(hidden.size(), shown.size());

    const Box box = ScreenBox(*object);
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (shown[y * kWidth + x] != hidden[y * kWidth + x]) ++(box.Contains(x, y) ? inside : outside);
    EXPECT_GE(inside, c.covered * box.area()) << "of " << box.area() << " pixels";
    EXPECT_EQ(outside, 0);
  }
}

}  // namespace

#endif  // BERRIMAX_HAS_SDL
