#pragma once
// A pressable control. Click() does what a player's press does: nothing unless the button is
// interactable and enabled on an active object; otherwise it raises onClick. The button keeps
// the real time it last appeared, so the pointer can ignore a press that comes too soon after
// (frontend/view/pointer_router.h).

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Button : public Component, public PointerHandler {
  ENGINE_COMPONENT(Button)
 public:
  bool interactable = true;
  Event<> onClick;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  bool pressed = false;  // held down right now (the front end shows the pressed look)

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // A press and release on the button; returns whether it reacted.
  bool Click();

  // The pointer: a press shows the pressed look, a click is Click().
  void OnPointerDown() override { pressed = IsInteractable(); }
  void OnPointerUp() override { pressed = false; }
  void OnPointerClick() override { Click(); }

  // Real time (the clock's unscaled seconds) at which the button last appeared.
  double appearedAt() const { return appearedAt_; }

  void OnEnable() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  double appearedAt_ = 0;
};

}  // namespace engine
