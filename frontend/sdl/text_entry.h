#pragma once
// Typing into the focused input field. On the desktop that is SDL's text input (typed text
// and an input method). In the browser a hidden HTML input mirrors the field, so that a
// phone opens its on-screen keyboard, and what is typed there comes back into the field.

#include "engine/scene/object.h"
#include "engine/ui/input_field.h"

namespace frontend {

class TextEntry {
 public:
  // First thing in a frame, before its presses: what was typed since reaches the field that
  // had the focus, so a press on "create" right after typing sees the whole text.
  void TakeTyped();
  // Once a frame, after its presses, with the field that has the focus now (null when none).
  void Follow(engine::InputField* focused);

 private:
  engine::Weak<engine::InputField> field_;  // null once its object is destroyed
};

}  // namespace frontend
