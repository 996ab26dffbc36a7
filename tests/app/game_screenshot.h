#pragma once
// The whole game scene drawn off-screen with the game's own art, on a screen of a chosen size,
// and the tools of the screenshot tests: where the layout puts an object on the screen, and
// the pixels an object's own drawing changes (the frame drawn with and without it). No golden
// images.
#if BERRIMAX_HAS_SDL

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/scene/game_scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_renderer.h"
#include "frontend/sdl/offscreen_renderer.h"
#include "frontend/view/view.h"
#include "support/game_scene_test.h"

using Frame = std::vector<std::uint32_t>;  // ARGB, row by row

struct Box {
  int left, top, right, bottom;  // screen pixels, right and bottom excluded
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int area() const { return std::max(0, right - left) * std::max(0, bottom - top); }
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

class GameScreenshot : public GameSceneTest {
 protected:
  // Builds the game scene on a screen of this size and runs its first frame.
  void BuildAt(int width, int height) {
    engine.screen() = {width, height, 160};
    scene = BuildGameScene(engine);
    Step();
  }
  int width() { return engine.screen().width; }
  int height() { return engine.screen().height; }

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
  // through its transform onto the screen, widened by `margin` pixels for edge smoothing.
  Box ScreenBox(const engine::GameObject& object, int margin = 1) {
    const frontend::View view = frontend::MakeView(engine.scene(), width(), height());
    frontend::LocalRect rect = frontend::RectOf(object.transform());
    if (const auto* sprite = object.GetComponent<engine::SpriteRenderer>())
      rect = {-sprite->size.x / 2, -sprite->size.y / 2, sprite->size.x / 2, sprite->size.y / 2};
    const engine::Mat4 toWorld = object.transform().LocalToWorld();
    Box box{width() * 4, height() * 4, -width() * 4, -height() * 4};
    for (float x : {rect.left, rect.right})
      for (float y : {rect.bottom, rect.top}) {
        const engine::Vec2 p = frontend::WorldToScreen(view, toWorld.TransformPoint({x, y, 0}));
        const int x0 = static_cast<int>(std::lround(p.x)), y0 = static_cast<int>(std::lround(p.y));
        box = {std::min(box.left, x0 - margin), std::min(box.top, y0 - margin), std::max(box.right, x0 + margin),
               std::max(box.bottom, y0 + margin)};
      }
    return box;
  }
  Box ScreenBox(const std::string& path, int margin = 1) {
    engine::GameObject* object = engine.scene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? ScreenBox(*object, margin) : Box{0, 0, 0, 0};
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

  // The pixels that differ between two frames of this screen, counted inside and outside `box`.
  struct Changed {
    int inside = 0, outside = 0;
  };
  Changed Difference(const Frame& a, const Frame& b, const Box& box) {
    Changed changed;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (a[y * width() + x] != b[y * width() + x]) ++(box.Contains(x, y) ? changed.inside : changed.outside);
    return changed;
  }

  std::uint32_t Background() {
    const engine::Color c = frontend::MakeView(engine.scene(), width(), height()).background;
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return 0xff000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
  }

  GameScene scene;
  frontend::OffscreenRenderer renderer{BERRIMAX_RESOURCES_DIR "/art", engine.log()};
};

#endif  // BERRIMAX_HAS_SDL
