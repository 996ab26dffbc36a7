/*
 * Lets a click through only while IsInteractable holds, and notes when the button was last
 * enabled, using 0 if there is no engine.
 */
#include "engine/ui/button.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace engine {

void Button::OnEnable() {
  Engine* engine = CurrentOrNull();
  appearedAt_ = engine ? engine->clock().unscaledTime() : 0.0;
}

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
