/*
 * Reports the picture's look to the inspector; a missing material is written as null, and
 * fillAmount appears only when it is not 1.
 */
#include "engine/ui/image.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"

namespace engine {

void Image::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["sprite"] = sprite;
  out["color"] = ToJson(color);
  out["material"] = material ? nlohmann::json(material->name) : nlohmann::json(nullptr);
  if (fillAmount != 1.0f) out["fillAmount"] = fillAmount;
}

}  // namespace engine
