#pragma once
// Helpers for components' inspector fields in the scene dump.

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

// A reference as the dump shows it: the path of its object, or null.
inline nlohmann::json RefPath(const GameObject* object) {
  return object ? nlohmann::json(object->Path()) : nlohmann::json(nullptr);
}
inline nlohmann::json RefPath(const Component* component) {
  return component ? nlohmann::json(component->gameObject().Path()) : nlohmann::json(nullptr);
}
inline nlohmann::json ToJson(Vec2 v) { return {v.x, v.y}; }
inline nlohmann::json ToJson(Vec3 v) { return {v.x, v.y, v.z}; }
inline nlohmann::json ToJson(Color c) { return {c.r, c.g, c.b, c.a}; }

// The whole scene as JSON: {"time": seconds, "objects": [...]}, each object with its name,
// path, active flags, transform, components and children.
nlohmann::json DumpScene(const class Scene& scene, double timeSeconds);
nlohmann::json DumpObject(const GameObject& object);

}  // namespace engine
