/*
 * Checks IsInteractable before raising onClick, so a press on a disabled button returns false.
 */
#include "engine/ui/button.h"

#include <nlohmann/json.hpp>

namespace engine {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["interactable"] = interactable;
}

}  // namespace engine
