/*
 * Keeps a switch's state and tells listeners when it changes; a tap goes through the same setter.
 */
#include "engine/ui/toggle.h"

#include <nlohmann/json.hpp>

namespace engine {

void Toggle::SetIsOn(bool value) {
  if (isOn_ == value) return;
  // Stored before the event is raised, so a listener that calls isOn() reads the new value.
  isOn_ = value;
  onValueChanged.Invoke(value);
}

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  SetIsOn(!isOn_);
  return true;
}

void Toggle::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["isOn"] = isOn_;
  out["interactable"] = interactable;
}

}  // namespace engine
