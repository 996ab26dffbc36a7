/*
 * Turns the scene tree into JSON for inspection. DumpScene walks the roots and DumpObject calls
 * itself for the children, so the JSON nests the way the hierarchy does. Each component writes its
 * own fields through InspectorFields, and they are filed under its type name.
 */
#include "engine/scene/inspector.h"

#include "engine/scene/scene.h"

namespace engine {

nlohmann::json DumpObject(const GameObject& object) {
  nlohmann::json out;
  out["name"] = object.name();
  out["path"] = object.Path();
  out["active"] = object.activeSelf();
  out["activeInHierarchy"] = object.activeInHierarchy();
  const Transform& t = object.transform();
  // Brace lists of string-and-value pairs become JSON objects, while the vectors from ToJson
  // become plain number arrays.
  out["transform"] = {{"localPosition", ToJson(t.localPosition())},
                      {"position", ToJson(t.position())},
                      {"localEulerAngles", ToJson(t.localEulerAngles())},
                      {"localScale", ToJson(t.localScale())},
                      {"size", ToJson(t.size)}};
  // Starting from an explicit object makes an object without components dump as {} and not as
  // null; the children array below does the same with [].
  nlohmann::json components = nlohmann::json::object();
  for (const auto& c : object.components()) {
    nlohmann::json fields = nlohmann::json::object();
    c->InspectorFields(fields);
    components[std::string(c->TypeName())] = std::move(fields);
  }
  out["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (const GameObject* child : object.children()) children.push_back(DumpObject(*child));
  out["children"] = std::move(children);
  return out;
}

nlohmann::json DumpScene(const Scene& scene, double timeSeconds) {
  nlohmann::json objects = nlohmann::json::array();
  for (const GameObject* root : scene.rootObjects()) objects.push_back(DumpObject(*root));
  return {{"time", timeSeconds}, {"objects", std::move(objects)}};
}

}  // namespace engine
