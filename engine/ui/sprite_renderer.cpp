/*
 * Reports a sprite's name and colour to the inspector as JSON, after the base component's own
 * fields.
 */
#include "engine/ui/sprite_renderer.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"

namespace engine {

void SpriteRenderer::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["sprite"] = sprite;
  out["color"] = ToJson(color);
}

}  // namespace engine
