#pragma once
// The orthographic camera that shows the world-space objects; its colour fills the background.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
  float orthographicSize = 9.6f;  // half the visible height in world units

  void InspectorFields(nlohmann::json& out) const override;
};

}  // namespace engine
