#pragma once
// A sprite drawn in world space (the reel cells), sized `size` world units.

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class SpriteRenderer : public Component {
  ENGINE_COMPONENT(SpriteRenderer)
 public:
  std::string sprite;
  Color color = Color::White();
  Vec2 size{1.28f, 1.28f};  // world units
  int sortingOrder = 0;

  void InspectorFields(nlohmann::json& out) const override;
};

}  // namespace engine
