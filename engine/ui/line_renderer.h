#pragma once
// A line through a list of points (the pay lines use two), in world space by default.

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class LineRenderer : public Component {
  ENGINE_COMPONENT(LineRenderer)
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f, endWidth = 0.1f;  // world units
  Color startColor = Color::White(), endColor = Color::White();
  bool useWorldSpace = true;
  int sortingOrder = 0;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;

  void InspectorFields(nlohmann::json& out) const override;
};

}  // namespace engine
