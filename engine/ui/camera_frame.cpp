/*
 * Finds the camera position and zoom at which a world rectangle sits centred inside a
 * user-interface area. The area's corners are carried into the canvas root's space, turned into
 * screen pixels from the centre and compared with the world rectangle. The scaler runs before
 * this, so that the area is current, and again after it, because the canvas's scale and place
 * depend on the camera.
 */
#include "engine/ui/camera_frame.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

GameObject* RootOf(GameObject* object) {
  while (object && object->parent()) object = object->parent();
  return object;
}

}  // namespace

void CameraFrame::Fit() {
  GameObject* target = area.get();
  auto* camera = GetComponent<Camera>();
  GameObject* root = RootOf(target);
  auto* scaler = root ? root->GetComponent<CanvasScaler>() : nullptr;
  const Screen& screen = gameObject().scene().engine().screen();
  // A null area gives a null root and so a null scaler, which ends the call here before target is
  // used.
  if (!camera || !scaler || screen.width <= 0 || screen.height <= 0 || worldSize.x <= 0 || worldSize.y <= 0) return;
  scaler->Fit();  // the area's anchors first

  // The area in design pixels from the screen's centre: its place under the canvas root,
  // whatever the root's own placement in the world.
  const Transform& t = target->transform();
  const Mat4 toRoot = root->transform().WorldToLocal() * t.LocalToWorld();
  const Vec3 a = toRoot.TransformPoint({-t.pivot.x * t.size.x, -t.pivot.y * t.size.y, 0});
  const Vec3 b = toRoot.TransformPoint({(1 - t.pivot.x) * t.size.x, (1 - t.pivot.y) * t.size.y, 0});
  const auto width = static_cast<float>(screen.width);
  const auto height = static_cast<float>(screen.height);
  const float perDesignPixel = scaler->ScaleFor(width, height);
  const float areaWidth = std::abs(b.x - a.x) * perDesignPixel;
  const float areaHeight = std::abs(b.y - a.y) * perDesignPixel;
  if (areaWidth <= 0 || areaHeight <= 0) return;
  const Vec2 areaCentre{(a.x + b.x) / 2 * perDesignPixel, (a.y + b.y) / 2 * perDesignPixel};  // pixels, y up

  // The smaller ratio makes both sides fit: a 1080 x 960 pixel area for a 10.8 x 19.2 world gives
  // min(100, 50) = 50 pixels per unit. On a screen 1920 pixels high the orthographic size is then
  // 1920 / 100 = 19.2.
  const float pixelsPerUnit = std::min(areaWidth / worldSize.x, areaHeight / worldSize.y);
  camera->orthographicSize = height / (2 * pixelsPerUnit);
  const float z = camera->transform().position().z;
  // The camera moves against the area's offset: an area centred 100 pixels above the middle, at 50
  // pixels per unit, puts the camera 2 units below worldCentre.
  camera->transform().SetPosition(
      {worldCentre.x - areaCentre.x / pixelsPerUnit, worldCentre.y - areaCentre.y / pixelsPerUnit, z});
  scaler->Fit();  // the canvas again, through the moved camera
}

void CameraFrame::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["worldCentre"] = ToJson(worldCentre);
  out["worldSize"] = ToJson(worldSize);
}

}  // namespace engine
