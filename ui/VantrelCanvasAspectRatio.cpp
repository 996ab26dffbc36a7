/*
 * Sets the canvas scaler's match from the screen's ratio on creation, and again whenever the
 * screen's width or height changes.
 */
#include "ui/VantrelCanvasAspectRatio.h"

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "ui/FloatText.h"

void VantrelCanvasAspectRatio::Awake() {
  // Read before Apply overwrites it; a later return to a narrow screen needs it.
  if (const auto* scaler = GetComponent<engine::CanvasScaler>()) sceneMatch_ = scaler->matchWidthOrHeight;
  Apply();
}

void VantrelCanvasAspectRatio::Update() {
  const engine::Screen& screen = engine::Current().screen();
  if (screen.width != width_ || screen.height != height_) Apply();
}

void VantrelCanvasAspectRatio::Apply() {
  engine::Engine& engine = engine::Current();
  width_ = engine.screen().width;
  height_ = engine.screen().height;
  const float ratio = static_cast<float>(width_) / static_cast<float>(height_);
  engine.log().Info("current aspect ratio ---->" + FloatText(ratio));
  // 1536 x 2048 gives 0.75 and matches the height; 1080 x 1920 gives exactly 0.5625 and keeps the
  // scene's value.
  if (auto* scaler = GetComponent<engine::CanvasScaler>())
    scaler->matchWidthOrHeight = ratio > BASE_ASPECTRATIO ? 1.0f : sceneMatch_;
}
