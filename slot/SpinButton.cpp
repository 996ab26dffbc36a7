#include "slot/SpinButton.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/ui/label.h"

void SpinButton::OnPointerDown() {
  if (_autoSpin) {
    SetAutoSpin(false);
    return;
  }
  _holding = true;
  _clickTime = 0;
}

// Released before the hold ran out: a single spin.
void SpinButton::OnPointerUp() {
  if (_holding) SetAutoSpin(false);
}

void SpinButton::Update() {
  if (!_holding) return;
  _clickTime += engine::Current().clock().deltaTime();
  // Frame times of 1/60 s add up to a hair under two seconds after 120 frames.
  if (_clickTime + engine::kTimeEpsilon >= _timeToAutoSpin) SetAutoSpin(true);
}

void SpinButton::SetAutoSpin(bool on) {
  _autoSpin = on;
  _holding = false;
  _autoSpinEvent.Invoke(on);
  if (_spinText) _spinText->text = on ? "AUTOSPIN" : "SPIN";
  if (_tipText) _tipText->text = on ? "click to stop" : "hold for auto";
}

void SpinButton::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["_timeToAutoSpin"] = _timeToAutoSpin;
  out["_spinText"] = engine::RefPath(_spinText);
  out["_tipText"] = engine::RefPath(_tipText);
  out["_autoSpin"] = _autoSpin;
  out["_holding"] = _holding;
  out["_clickTime"] = _clickTime;
}
