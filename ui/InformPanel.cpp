#include "ui/InformPanel.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"
#include "engine/ui/label.h"

void InformPanel::Show(const std::string& text, float theTime) {
  gameObject().SetActive(true);
  gameObject().SetAsLastSibling();  // over every panel
  if (informLabel) informLabel->text = text;
  appearTime = theTime;
  // The timer of an earlier notice would hide this one early.
  StopAllCoroutines();
  StartCoroutine(ProcessShowInform());
}

void InformPanel::Hide() {
  StopAllCoroutines();
  gameObject().SetActive(false);
}

engine::Routine InformPanel::ProcessShowInform() {
  co_await engine::WaitForSecondsRealtime(appearTime);
  gameObject().SetActive(false);
}

void InformPanel::RemapReferences(const engine::CloneMap& map) { map.Remap(informLabel); }

void InformPanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["informLabel"] = engine::RefPath(informLabel);
  out["appearTime"] = appearTime;
}
