#include "engine/ui/canvas.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const float logWidth = std::log2(screenWidth / referenceResolution.x);
  const float logHeight = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

void CanvasScaler::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["matchWidthOrHeight"] = matchWidthOrHeight;
}

}  // namespace engine
