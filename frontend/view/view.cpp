/*
 * Converts points between the world, the screen and an object's own plane. MakeView takes scale
 * and centre from the camera; WorldToScreen and ScreenToWorld undo each other in x and y, and
 * ScreenToLocal continues from the world point through the object's matrix. The inverse
 * conversions divide by pixelsPerUnit, so the view needs a height above zero.
 */
#include "frontend/view/view.h"

#include <cmath>

#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

namespace frontend {

View MakeView(const engine::Scene& scene, int screenWidth, int screenHeight) {
  View view;
  view.width = static_cast<float>(screenWidth);
  view.height = static_cast<float>(screenHeight);
  float orthographicSize = engine::kDefaultOrthographicSize;
  if (const auto* camera = scene.FindObjectOfType<engine::Camera>()) {
    if (camera->orthographicSize > 0) orthographicSize = camera->orthographicSize;
    const engine::Vec3 p = camera->transform().position();
    view.camera = {p.x, p.y};
    view.background = camera->backgroundColor;
  }
  // Height alone sets the scale, and a wider screen shows more at the sides: 960 pixels at
  // orthographicSize 4.8 give 100 pixels per unit.
  view.pixelsPerUnit = view.height / (2.0f * orthographicSize);
  return view;
}

engine::Vec2 WorldToScreen(const View& view, engine::Vec3 world) {
  return {view.width / 2 + (world.x - view.camera.x) * view.pixelsPerUnit,
          view.height / 2 - (world.y - view.camera.y) * view.pixelsPerUnit};
}

engine::Vec2 ScreenToWorld(const View& view, engine::Vec2 screen) {
  return {view.camera.x + (screen.x - view.width / 2) / view.pixelsPerUnit,
          view.camera.y - (screen.y - view.height / 2) / view.pixelsPerUnit};
}

LocalRect RectOf(const engine::Transform& transform) {
  const engine::Vec2 size = transform.size;
  const engine::Vec2 pivot = transform.pivot;
  // With size 200 x 50 and pivot (0, 1), the rectangle runs from 0 to 200 across and from -50 to 0
  // upwards.
  const float left = -pivot.x * size.x;
  const float bottom = -pivot.y * size.y;
  return {left, bottom, left + size.x, bottom + size.y};
}

bool ScreenToLocal(const View& view, const engine::Mat4& m, engine::Vec2 screen, engine::Vec2* local) {
  // Orthographic: the screen point is a line along world z. Solve the object's plane
  // origin + lx * X + ly * Y for the world x and y of that line.
  const engine::Vec2 world = ScreenToWorld(view, screen);
  const engine::Vec3 origin = m.TransformPoint({0, 0, 0});
  const engine::Vec3 ax = m.TransformVector({1, 0, 0});
  const engine::Vec3 ay = m.TransformVector({0, 1, 0});
  const float det = ax.x * ay.y - ay.x * ax.y;
  // The determinant is the area a unit square of the object covers as seen on screen. Near zero
  // there is no single solution, and *local is left unwritten.
  if (std::fabs(det) < 1e-9f) return false;
  const float dx = world.x - origin.x, dy = world.y - origin.y;
  // Cramer's rule. With X = (2, 0), Y = (0, 2) and an offset of (3, 1), det is 4 and the result is
  // (1.5, 0.5).
  local->x = (dx * ay.y - ay.x * dy) / det;
  local->y = (ax.x * dy - dx * ax.y) / det;
  return true;
}

engine::Vec2 PixelScale(const View& view, const engine::Mat4& m) {
  return {m.TransformVector({1, 0, 0}).Length() * view.pixelsPerUnit,
          m.TransformVector({0, 1, 0}).Length() * view.pixelsPerUnit};
}

}  // namespace frontend
