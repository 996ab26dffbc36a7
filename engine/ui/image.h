#pragma once
// A user-interface picture: a sprite (an art name such as "symbols/cherry"), a tint colour
// and an optional material (the front end knows "GrayScale").

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/resources.h"
#include "engine/scene/component.h"

namespace engine {

class Image : public Component {
  ENGINE_COMPONENT(Image)
 public:
  std::string sprite;  // empty: a plain rectangle in `color`
  Color color = Color::White();
  std::shared_ptr<const Material> material;  // null: the default look
  bool raycastTarget = true;                 // catches the pointer (blocks what lies below)
  float fillAmount = 1.0f;                   // 0..1, filled from the left (bars)
  bool preserveAspect = false;

  void InspectorFields(nlohmann::json& out) const override;
};

}  // namespace engine
