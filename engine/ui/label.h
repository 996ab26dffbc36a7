#pragma once
// A text label. Text is UTF-8 and may hold <size=N>...</size> markup, which the front end
// draws at N points.

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Label : public Component {
  ENGINE_COMPONENT(Label)
 public:
  std::string text;
  int fontSize = 48;  // points at the 1080 x 1920 design size
  Color color = Color::White();
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  bool wrap = true;  // break lines at the rectangle's width
  // Text too large for the rectangle is drawn smaller, down to minFontSize (markup sizes
  // shrink with it); below that it may overflow. A word is never broken to make it fit.
  bool shrinkToFit = true;
  int minFontSize = 20;

  void InspectorFields(nlohmann::json& out) const override;
};

}  // namespace engine
