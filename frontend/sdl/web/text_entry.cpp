// The page's hidden input (web/index.html) stands in for the focused field: it is focused, and
// so brings up a phone's keyboard, while the field has the focus; the field's text is its
// text; and whatever the player types or deletes there is copied back into the field.
#include "frontend/sdl/text_entry.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// clang-format off
EM_JS(void, berrimax_show_text_entry, (const char* text), {
  if (Module.showTextEntry) Module.showTextEntry(UTF8ToString(text));
});
EM_JS(void, berrimax_hide_text_entry, (), {
  if (Module.hideTextEntry) Module.hideTextEntry();
});
// The hidden input's text when it changed since the last call, else null (freed by the caller);
// submitted says whether the player pressed Enter or Go there.
EM_JS(char*, berrimax_take_text_entry, (int* submitted), {
  if (!Module.takeTextEntry) return 0;
  var taken = Module.takeTextEntry();
  if (!taken) return 0;
  HEAP32[submitted >> 2] = taken.submitted ? 1 : 0;
  var size = lengthBytesUTF8(taken.text) + 1;
  var out = _malloc(size);
  stringToUTF8(taken.text, out, size);
  return out;
});
// clang-format on

namespace frontend {

void TextEntry::Follow(engine::InputField* focused) {
  if (focused == field_.get()) return;
  TakeTyped();  // what was typed for the field that had the focus
  if (focused)
    berrimax_show_text_entry(focused->text().c_str());
  else
    berrimax_hide_text_entry();
  field_ = focused;
}

void TextEntry::TakeTyped() {
  engine::InputField* field = field_.get();
  if (!field) return;
  int submitted = 0;
  if (char* text = berrimax_take_text_entry(&submitted)) {
    if (field->text() != text) field->SetText(text);
    std::free(text);
  }
  if (submitted) field->Submit();
}

}  // namespace frontend
