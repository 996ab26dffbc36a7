#pragma once
// The showcase's spin button: a tap spins once, holding it for two seconds switches auto spin
// on, and a press while auto spin is on switches it off. Listeners hear the choice through
// the button's event.

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class Label;
}  // namespace engine

class SpinButton : public engine::Component, public engine::PointerHandler {
  ENGINE_COMPONENT(SpinButton)
 public:
  // Raised with true when auto spin is switched on, with false for a single spin or when
  // auto spin is switched off.
  using AutoSpinEvent = engine::Event<bool>;

  float _timeToAutoSpin = 2.0f;        // seconds the button must be held for auto spin
  engine::Label* _spinText = nullptr;  // caption: "SPIN" or "AUTOSPIN"
  engine::Label* _tipText = nullptr;   // tip under it: "hold for auto" or "click to stop"
  bool _autoSpin = false;
  bool _holding = false;  // held down, and the hold is being timed
  float _clickTime = 0;   // seconds held so far
  AutoSpinEvent _autoSpinEvent;

  void OnPointerDown() override;
  void OnPointerUp() override;
  void Update() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void SetAutoSpin(bool on);  // the flag, the event and the captions; ends the hold
};
