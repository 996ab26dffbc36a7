#include "ui/InformText.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"

void InformText::Start() {
  // ShowText may have built the sequence already; a second one would animate the same object.
  if (!m_sequence) BuildSequence();
}

void InformText::ShowText(const std::string& text) {
  gameObject().SetActive(true);
  gameObject().SetAsLastSibling();  // over every panel, the shop too
  if (textObject) textObject->text = text;
  // A toast shown before its first frame builds the animation here; it starts by itself.
  if (!m_sequence)
    BuildSequence();
  else
    m_sequence.Restart();
}

void InformText::BuildSequence() {
  // Null when there is no label or the label has no parent.
  engine::Transform* rising = textObject ? textObject->transform().parent() : nullptr;
  // Weak references let the callbacks find the objects gone instead of using a dangling pointer.
  engine::Weak<engine::GameObject> toast(&gameObject());
  m_sequence = engine::Sequence();
  if (rising) {
    engine::Weak<engine::GameObject> risingObject(&rising->gameObject());
    // From 0 at once to kRiseHeight, in the library's default easing.
    m_sequence.Append(engine::Tween::To(0.0f, kRiseHeight, kRiseSeconds, [risingObject](float y) {
      if (engine::GameObject* object = risingObject.get()) {
        // Only y is replaced; x and z keep their current values.
        engine::Vec3 at = object->transform().localPosition();
        at.y = y;
        object->transform().SetLocalPosition(at);
      }
    }));
  } else {
    // With nothing to move, a plain wait keeps the total at 1 + 1 = 2 seconds.
    m_sequence.AppendInterval(kRiseSeconds);
  }
  // Auto-kill is off because Restart needs the finished sequence.
  m_sequence.AppendInterval(kStaySeconds)
      .AppendCallback([toast] {
        if (engine::GameObject* object = toast.get()) object->SetActive(false);
      })
      .SetUnscaledTime()
      .SetAutoKill(false)
      .SetLink(gameObject());
}

void InformText::OnDestroy() { m_sequence.Kill(); }

void InformText::RemapReferences(const engine::CloneMap& map) {
  map.Remap(textObject);
  m_sequence = {};  // a copy builds its own
}

void InformText::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["textObject"] = engine::RefPath(textObject);
  out["m_sequence"] = m_sequence.IsActive();
}
