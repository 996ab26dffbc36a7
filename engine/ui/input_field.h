#pragma once
// A one-line text entry. Typing changes the text (onValueChanged); submitting raises onEndEdit.
// Select-all (Ctrl+A) marks the whole text: what is typed next replaces it, Backspace clears it.
// Typing that the character limit cuts short raises onLimitReached, so the field can say why.

#include <string>

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace engine {

class InputField : public Component {
  ENGINE_COMPONENT(InputField)
 public:
  bool interactable = true;
  int characterLimit = 0;  // 0: no limit (counted in UTF-8 code points)
  std::string placeholder;
  bool focused = false;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<> onLimitReached;

  const std::string& text() const { return text_; }
  void SetText(const std::string& value);  // clipped to the limit; raises onValueChanged
  // A player's typing (appended) and pressing return; nothing when not interactable.
  bool Type(const std::string& typed);
  bool Backspace();
  bool Submit();
  bool SelectAll();  // nothing when empty or not interactable
  bool allSelected() const { return allSelected_; }

  void InspectorFields(nlohmann::json& out) const override;

 private:
  std::string text_;
  bool allSelected_ = false;
};

}  // namespace engine
