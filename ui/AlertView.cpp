/*
 * Switches one dialog object between a one-button and a two-button layout and keeps the callbacks
 * for its buttons. Show and Confirm activate the object, pick the panel, store the actions and
 * write the message; a click then runs the stored action and calls Hide, which only deactivates
 * the object. Panels and labels that are not wired are skipped.
 */
#include "ui/AlertView.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"
#include "engine/ui/label.h"

namespace {

void SetShown(engine::GameObject* object, bool value) {
  if (object) object->SetActive(value);
}

void Write(engine::Label* label, const std::string& text) {
  if (label) label->text = text;
}

// Runs a copy: the action may open another dialog, which replaces the stored one while it runs.
void Run(const AlertView::Action& action) {
  if (!action) return;
  AlertView::Action running = action;
  running();
}

}  // namespace

// Leaves cancelAction and both captions as they were, since the two-button group that uses them is
// hidden.
void AlertView::Show(const std::string& title, Action action) {
  gameObject().SetActive(true);
  SetShown(confirmRootPanel, false);
  SetShown(okRootPanel, true);
  okAction = std::move(action);
  Write(titleText, title);
}

void AlertView::Confirm(const std::string& title, Action ok, Action cancel) {
  // Only supplies the default captions; the longer overload does the work.
  Confirm(title, "OK", std::move(ok), "CANCEL", std::move(cancel));
}

void AlertView::Confirm(const std::string& title, const std::string& okTitle, Action ok, const std::string& cancelTitle,
                        Action cancel) {
  // The captions are written on every call, so custom ones from an earlier dialog do not linger.
  Write(okText, okTitle);
  Write(cancelText, cancelTitle);
  gameObject().SetActive(true);
  SetShown(confirmRootPanel, true);
  SetShown(okRootPanel, false);
  okAction = std::move(ok);
  cancelAction = std::move(cancel);
  Write(titleText, title);
}

void AlertView::okButtonClicked() {
  Run(okAction);
  Hide();
}

void AlertView::cancelButtonClicked() {
  Run(cancelAction);
  Hide();
}

void AlertView::Hide() { gameObject().SetActive(false); }

bool AlertView::IsActive() const { return gameObject().activeSelf(); }

// Covers the scene pointers only; the two actions are not touched here.
void AlertView::RemapReferences(const engine::CloneMap& map) {
  map.Remap(titleText);
  map.Remap(cancelText);
  map.Remap(okText);
  map.Remap(confirmRootPanel);
  map.Remap(okRootPanel);
}

void AlertView::InspectorFields(nlohmann::json& out) const {
  SceneSingleton::InspectorFields(out);
  out["titleText"] = engine::RefPath(titleText);
  out["cancelText"] = engine::RefPath(cancelText);
  out["okText"] = engine::RefPath(okText);
  // A callable has no readable form, so only whether one is set is reported.
  out["okAction"] = static_cast<bool>(okAction);
  out["cancelAction"] = static_cast<bool>(cancelAction);
  out["confirmRootPanel"] = engine::RefPath(confirmRootPanel);
  out["okRootPanel"] = engine::RefPath(okRootPanel);
}
