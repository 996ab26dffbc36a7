#include "ui/VantrelCanvasAspectRatio.h"

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "ui/FloatText.h"

void VantrelCanvasAspectRatio::Awake() {
  engine::Engine& engine = engine::Current();
  const float ratio = static_cast<float>(engine.screen().width) / static_cast<float>(engine.screen().height);
  engine.log().Info("current aspect ratio ---->" + FloatText(ratio));
  if (ratio > BASE_ASPECTRATIO)
    if (auto* scaler = GetComponent<engine::CanvasScaler>()) scaler->matchWidthOrHeight = 1.0f;
}
