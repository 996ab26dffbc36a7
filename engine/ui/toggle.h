#pragma once
// An on/off switch. Setting isOn through SetIsOn raises onValueChanged when it changes.

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Toggle : public Component, public PointerHandler {
  ENGINE_COMPONENT(Toggle)
 public:
  bool interactable = true;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // A player's tap: flips the switch when interactable; returns whether it reacted.
  bool Click();
  void OnPointerClick() override { Click(); }

  void InspectorFields(nlohmann::json& out) const override;

 private:
  bool isOn_ = false;
};

}  // namespace engine
