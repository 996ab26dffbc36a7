#pragma once
// Delivers pointer presses to scene controls, the same way for the window and for a headless
// script. A press goes to every enabled pointer handler on the target object; the release goes
// to the object that got the press; a click follows when the release is over that same object.
// Clicking an input field focuses it (and drops the focus of the one before); a press
// anywhere else drops the focus. Controls decide themselves whether they react (an inactive
// or non-interactable button does nothing).
//
// A button that appeared after the player's last press (or text typed into a field) and less
// than "ui.pressGuardSeconds" ago (0.3 s by default, real time) ignores the press: the second
// tap of a quick double tap must not land on what the first tap put under the finger.

#include <optional>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/input_field.h"

namespace frontend {

class PointerRouter {
 public:
  void Press(engine::GameObject* target);
  void Release(engine::GameObject* target);
  // Press and release on the same object.
  void Click(engine::GameObject* target) {
    Press(target);
    Release(target);
  }

  engine::GameObject* pressed() const { return pressed_.get(); }
  // The field that typing goes to: the one focused by a click, or one the game focused
  // itself; null when none is focused (a submitted field lets go of the focus).
  engine::InputField* Focused(const engine::Scene& scene) const;
  void Focus(engine::InputField* field);
  // Text typed into the focused field: the player is busy with what is on the screen now.
  void NoteTyping() { lastInputAt_ = Now(); }

 private:
  static double Now();
  // A press now on `target` would land on a button that has only just appeared.
  bool TooSoon(const engine::GameObject& target) const;

  std::optional<double> lastInputAt_;  // real time of the last press or typing; none yet
  engine::Weak<engine::GameObject> pressed_;
  engine::Weak<engine::InputField> focused_;
};

}  // namespace frontend
