/*
 * Keeps point access within the list: writing past the end grows it, and reading outside it gives
 * a default point.
 */
#include "engine/ui/line_renderer.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index < 0) return;
  // Writing index 4 into a list of 2 makes it 5 long; indices 2 and 3 hold default points until
  // they are set.
  if (static_cast<std::size_t>(index) >= positions.size()) positions.resize(static_cast<std::size_t>(index) + 1);
  positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= positions.size()) return {};
  return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  nlohmann::json points = nlohmann::json::array();
  for (Vec3 p : positions) points.push_back(ToJson(p));
  out["positions"] = std::move(points);
  out["startWidth"] = startWidth;
  out["startColor"] = ToJson(startColor);
}

}  // namespace engine
