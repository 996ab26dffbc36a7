#pragma once
// Typing into the focused input field. On the desktop that is SDL's text input (typed text
// and an input method). In the browser a hidden HTML input mirrors the field, so that a
// phone opens its on-screen keyboard, and what is typed there comes back into the field.

#include "engine/ui/input_field.h"

namespace frontend {

class TextEntry {
 public:
  // Once a frame with the field that has the focus (null when none).
  void Follow(engine::InputField* focused);

 private:
  engine::InputField* field_ = nullptr;
};

}  // namespace frontend
