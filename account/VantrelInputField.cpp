/*
 * Two event handlers carry the work while the component lives: ending an edit submits the nearest
 * enclosing login panel, and reaching the character limit shows a toast.
 */
#include "account/VantrelInputField.h"

#include <nlohmann/json.hpp>

#include "account/LoginPanel.h"
#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "ui/InformText.h"
#include "ui/UIController.h"

// The field's own end-of-edit handling runs first; this comes after it.
void VantrelInputField::Awake() {
  submitHandler_ = onEndEdit.Add([this](const std::string&) { OnSubmit(); });
  limitHandler_ = onLimitReached.Add([this] { TellTheLimit(); });
}

// Both handlers capture this, so they are taken off with the ids Awake stored.
void VantrelInputField::OnDestroy() {
  onEndEdit.Remove(submitHandler_);
  onLimitReached.Remove(limitHandler_);
}

void VantrelInputField::TellTheLimit() {
  UIController* hub = UIController::Instance();
  if (hub && hub->informText) hub->informText->ShowText("At most " + std::to_string(characterLimit) + " characters.");
}

void VantrelInputField::OnSubmit() {
  engine::Current().log().Info("On Submit!!");
  // The search starts at the parent, so a panel on the field's own object is not considered; with
  // no panel above, the submit ends after the log line.
  for (engine::GameObject* object = gameObject().parent(); object; object = object->parent())
    if (auto* panel = object->GetComponent<LoginPanel>()) {
      panel->SubmitFromField();
      return;
    }
}

void VantrelInputField::RemapReferences(const engine::CloneMap& map) {
  InputField::RemapReferences(map);
  map.Remap(loginPanel);
}

void VantrelInputField::InspectorFields(nlohmann::json& out) const {
  InputField::InspectorFields(out);
  out["loginPanel"] = engine::RefPath(loginPanel);
}
