#pragma once
// The root of a user interface, and the scaler that fits its design size to the screen.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;  // canvases with a higher order draw on top
};

class CanvasScaler : public Component {
  ENGINE_COMPONENT(CanvasScaler)
 public:
  Vec2 referenceResolution{1080, 1920};
  // 0 fits the width, 1 the height, values between blend them (logarithmically).
  float matchWidthOrHeight = 0.0f;

  // Screen pixels per design unit for a screen of the given size.
  float ScaleFor(float screenWidth, float screenHeight) const;

  void InspectorFields(nlohmann::json& out) const override;
};

}  // namespace engine
