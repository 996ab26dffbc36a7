#include "slot/ShowcaseDisplay.h"

#include <nlohmann/json.hpp>

// Every showing starts its own wait; hiding the object stops the routine with it.
void ShowcaseDisplay::OnEnable() { StartCoroutine(CloseLater()); }

engine::Routine ShowcaseDisplay::CloseLater() {
  co_await engine::WaitForSeconds(showSeconds);
  Close();
}

void ShowcaseDisplay::Close() { gameObject().SetActive(false); }

void ShowcaseDisplay::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["showSeconds"] = showSeconds;
}
