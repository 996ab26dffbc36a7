/*
 * Edits UTF-8 text without splitting a code point. Type and Backspace build a new string and hand
 * it to SetText. That clips it, ends the selection and raises onValueChanged only when the text
 * differs.
 */
#include "engine/ui/input_field.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string ClipCodePoints(const std::string& s, int limit) {
  if (limit <= 0) return s;
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsContinuation(s[i])) continue;
    // Cuts at the lead byte of the first code point over the limit: "aéb" with limit 2 keeps 3
    // bytes.
    if (count == limit) return s.substr(0, i);
    ++count;
  }
  return s;
}
}  // namespace

void InputField::SetText(const std::string& value) {
  allSelected_ = false;
  std::string clipped = ClipCodePoints(value, characterLimit);
  if (clipped == text_) return;
  text_ = std::move(clipped);
  onValueChanged.Invoke(text_);
}

bool InputField::Type(const std::string& typed) {
  if (!interactable || !isActiveAndEnabled()) return false;
  const std::string wanted = (allSelected_ ? std::string() : text_) + typed;
  SetText(wanted);
  // When the field is already full, SetText sees no change and stays silent, so only this event
  // fires.
  if (text_ != wanted) onLimitReached.Invoke();
  return true;
}

bool InputField::SelectAll() {
  if (!interactable || !isActiveAndEnabled() || text_.empty()) return false;
  allSelected_ = true;
  return true;
}

bool InputField::Backspace() {
  if (!interactable || !isActiveAndEnabled() || text_.empty()) return false;
  if (allSelected_) {
    SetText("");
    return true;
  }
  // Steps back over continuation bytes to the lead byte, so a two-byte "é" goes whole.
  std::size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(text_[end])) --end;
  SetText(text_.substr(0, end));
  return true;
}

bool InputField::Submit() {
  if (!interactable || !isActiveAndEnabled()) return false;
  focused = false;
  allSelected_ = false;
  onEndEdit.Invoke(text_);
  return true;
}

void InputField::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["text"] = text_;
  out["interactable"] = interactable;
}

}  // namespace engine
