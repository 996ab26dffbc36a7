#include "frontend/sdl/text_entry.h"

#include <SDL.h>

namespace frontend {

void TextEntry::TakeTyped() {}  // SDL hands typed text over as events of the frame

void TextEntry::Follow(engine::InputField* focused) {
  field_ = focused;
  // Text input (and an on-screen keyboard, where there is one) is on while a field has the focus.
  const bool wanted = focused != nullptr;
  if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) wanted ? SDL_StartTextInput() : SDL_StopTextInput();
}

}  // namespace frontend
