#pragma once
// A celebration display of the showcase (the big win, the level up): shown by activating its
// object, it closes itself after a short while, or at once when tapped, so that an auto spin
// waiting for it goes on. Its look comes from the animator on the same object.

#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"

class ShowcaseDisplay : public engine::Component, public engine::PointerHandler {
  ENGINE_COMPONENT(ShowcaseDisplay)
 public:
  float showSeconds = 2.0f;  // game seconds from showing to closing by itself

  void Close();  // hides the display (the object is deactivated)

  void OnEnable() override;
  void OnPointerClick() override { Close(); }
  void InspectorFields(nlohmann::json& out) const override;

 private:
  engine::Routine CloseLater();
};
