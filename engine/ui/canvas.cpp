/*
 * Sizes the canvas root so that its children can be placed in design pixels on differing screens
 * and cameras. Fit takes the pixel scale from ScaleFor, combines it with the camera's zoom, and
 * writes the root's position, scale and size. The anchors below are resolved again only when that
 * size has changed.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/rect_anchor.h"

namespace engine {

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // Blending logarithms lets opposite ratios cancel: twice the reference width and half its height
  // at match 0.5 give 1 and -1, so the scale is 1, where a plain average of the ratios would give
  // 1.25.
  const float logWidth = std::log2(screenWidth / referenceResolution.x);
  const float logHeight = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

void CanvasScaler::Fit() {
  GameObject& root = gameObject();
  if (root.parent()) return;
  Scene& scene = root.scene();
  const Screen& screen = scene.engine().screen();
  if (screen.width <= 0 || screen.height <= 0) return;
  const auto width = static_cast<float>(screen.width);
  const auto height = static_cast<float>(screen.height);

  // Fitted every frame: look the camera up once, again only after it is gone.
  if (!camera_) camera_.Reset(scene.FindObjectOfType<Camera>());
  const Camera* camera = camera_.get();
  // A size of zero or less cannot be divided by below, so it falls back to the default like a
  // missing camera.
  const float orthographicSize =
      camera && camera->orthographicSize > 0 ? camera->orthographicSize : kDefaultOrthographicSize;
  const Vec3 cameraPosition = camera ? camera->transform().position() : Vec3{};

  const float pixelsPerDesignPixel = ScaleFor(width, height);
  const float pixelsPerUnit = height / (2.0f * orthographicSize);
  const float unitsPerDesignPixel = pixelsPerDesignPixel / pixelsPerUnit;

  Transform& t = root.transform();
  t.SetLocalPosition({cameraPosition.x, cameraPosition.y, 0});
  t.SetLocalScale({unitsPerDesignPixel, unitsPerDesignPixel, unitsPerDesignPixel});
  // A 1080 x 2400 screen at match 0 has scale 1 with the default reference, so the root becomes
  // 1080 x 2400 and anchored children see the extra height.
  t.size = {width / pixelsPerDesignPixel, height / pixelsPerDesignPixel};
  // Anchored rectangles follow the new size; between resizes they are left alone.
  if (t.size.x != laidOutSize_.x || t.size.y != laidOutSize_.y) {
    laidOutSize_ = t.size;
    RectAnchor::ResolveTree(root);
  }
}

void CanvasScaler::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["matchWidthOrHeight"] = matchWidthOrHeight;
}

}  // namespace engine
