/*
 * Adds the background colour and the orthographic size to the fields the base component reports.
 */
#include "engine/ui/camera.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"

namespace engine {

void Camera::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["backgroundColor"] = ToJson(backgroundColor);
  out["orthographicSize"] = orthographicSize;
}

}  // namespace engine
