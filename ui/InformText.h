#pragma once
// The toast: a line of text that rises for 1 s, stays 1 s and disappears. The animation is
// built once, on unscaled time, kept after it ends, and replayed from the start by every
// ShowText, so a toast shown over another starts its two seconds again.

#include <string>

#include "engine/scene/component.h"
#include "engine/tween/tween_sequence.h"

namespace engine {
class Label;
}

class InformText : public engine::Component {
  ENGINE_COMPONENT(InformText)
 public:
  static constexpr float kRiseHeight = 100;    // design pixels the text's parent rises
  static constexpr float kRiseSeconds = 1.0f;  // real seconds of the rise
  static constexpr float kStaySeconds = 1.0f;  // real seconds it then stays

  engine::Label* textObject = nullptr;  // the toast's text; its parent object rises
  engine::TweenSequence m_sequence;     // the toast's animation, built once

  void ShowText(const std::string& text);

  void Start() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void BuildSequence();  // a new sequence plays by itself from its start
};
