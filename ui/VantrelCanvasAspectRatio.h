#pragma once
// Fits the canvas to screens wider than 9 : 16. The canvas is laid out for a 1080 x 1920
// portrait screen and matches its width; on a wider screen (a tablet) matching the width would
// push the top and the bottom off the screen, so the canvas matches the height instead.
// Decided once, when the canvas is created.

#include "engine/scene/component.h"

class VantrelCanvasAspectRatio : public engine::Component {
  ENGINE_COMPONENT(VantrelCanvasAspectRatio)
 public:
  static constexpr float BASE_ASPECTRATIO = 0.5625f;  // 9 : 16, width over height

  // Logs the screen's ratio; above BASE_ASPECTRATIO the sibling canvas scaler matches the
  // height (1), else it keeps the value set in the scene.
  void Awake() override;
  void Update() override;

 private:
  void Apply();

  float sceneMatch_ = 0;        // the scaler's value as the scene set it
  int width_ = 0, height_ = 0;  // the screen the match was chosen for
};
