#pragma once
// Aims and zooms the orthographic camera so that a rectangle of the world (a slot machine's
// frame) fills a rectangle of the screen's user interface: the world part of the screen then
// follows the layout's anchors like any panel. The world rectangle is fitted inside the area,
// keeping its shape, and centred in it.
//
// On the camera's object; `area` is an object under a fitted canvas root (canvas.h). Fitted
// after every frame's updates, before drawing, and the canvas is fitted again to the new
// camera, so design pixels keep their place on the screen.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class CameraFrame : public Component {
  ENGINE_COMPONENT(CameraFrame)
 public:
  Weak<GameObject> area;  // the screen rectangle the world rectangle fills
  Vec2 worldCentre{0, 0};
  Vec2 worldSize{10.8f, 19.2f};

  void Fit();
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

  void InspectorFields(nlohmann::json& out) const override;
};

}  // namespace engine
