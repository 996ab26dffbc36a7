#pragma once
// How the scene maps onto the screen. The world is y-up with the origin at the centre of the
// screen, seen through the scene's Camera (orthographicSize = half the visible height in world
// units; 100 design pixels per world unit). Screen pixels have their origin at the top left,
// y down. User interfaces are laid out in design pixels under a fitted canvas: see
// engine/ui/canvas.h for the whole convention.

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace frontend {

struct View {
  float width = 0, height = 0;  // screen pixels
  float pixelsPerUnit = 100;    // screen pixels per world unit
  engine::Vec2 camera{};        // world point at the centre of the screen
  engine::Color background = engine::Color::Black();
};

// The view of `scene`'s first active camera on a screen of the given size (no camera: the
// default orthographic size at the origin, black background).
View MakeView(const engine::Scene& scene, int screenWidth, int screenHeight);

engine::Vec2 WorldToScreen(const View& view, engine::Vec3 world);
engine::Vec2 ScreenToWorld(const View& view, engine::Vec2 screen);

// The rectangle of a user-interface object in its own units, around its pivot, y up.
struct LocalRect {
  float left, bottom, right, top;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
};
LocalRect RectOf(const engine::Transform& transform);

// The point of the object's plane (local z = 0) under a screen point, in local units. False
// when the object is seen edge-on (a card turned by 90 degrees).
bool ScreenToLocal(const View& view, const engine::Mat4& localToWorld, engine::Vec2 screen, engine::Vec2* local);

// Screen pixels per local unit along the object's own x and y axes (unsquashed by a turn
// about Y, so a flipping card keeps its raster size).
engine::Vec2 PixelScale(const View& view, const engine::Mat4& localToWorld);

}  // namespace frontend
