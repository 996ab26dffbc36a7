#include "ui/InformPanel.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/ui/label.h"

namespace {

constexpr float kBreathSeconds = 1.2f;  // one fade out and in of a waiting notice
constexpr float kFaintest = 0.35f;      // of the text's own alpha

}  // namespace

void InformPanel::Show(const std::string& text, float theTime) {
  StopBreathing();
  gameObject().SetActive(true);
  gameObject().SetAsLastSibling();  // over every panel
  if (informLabel) informLabel->text = text;
  appearTime = theTime;
  // The timer of an earlier notice would hide this one early.
  StopAllCoroutines();
  StartCoroutine(ProcessShowInform());
}

void InformPanel::ShowWaiting(const std::string& text, float longest) {
  Show(text, longest);
  bWaiting_ = true;
  waitingSince_ = static_cast<float>(engine::Current().clock().unscaledTime());
  if (informLabel) fullAlpha_ = informLabel->color.a;
}

void InformPanel::Hide() {
  StopBreathing();
  StopAllCoroutines();
  gameObject().SetActive(false);
}

void InformPanel::Update() {
  if (!bWaiting_ || !informLabel) return;
  const float t = static_cast<float>(engine::Current().clock().unscaledTime()) - waitingSince_;
  const float beat = 0.5f + 0.5f * std::cos(t * 2 * std::numbers::pi_v<float> / kBreathSeconds);  // 1 at the start
  informLabel->color.a = fullAlpha_ * (kFaintest + (1 - kFaintest) * beat);
}

void InformPanel::StopBreathing() {
  if (bWaiting_ && informLabel) informLabel->color.a = fullAlpha_;
  bWaiting_ = false;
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
