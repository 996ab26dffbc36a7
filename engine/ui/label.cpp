/*
 * Reports the text, its colour and the settings that govern its drawn size, after the base
 * component's fields.
 */
#include "engine/ui/label.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"

namespace engine {

void Label::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["text"] = text;
  out["fontSize"] = fontSize;
  out["color"] = ToJson(color);
  out["shrinkToFit"] = shrinkToFit;
  out["minFontSize"] = minFontSize;
}

}  // namespace engine
