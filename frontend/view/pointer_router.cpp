/*
 * Turns a press and its release into calls on the target's pointer handlers, and keeps track of
 * the focused input field. Press records the object and the time; Release compares its own target
 * with that object to decide on a click, and a click may move the focus. Objects are held weakly
 * between steps because a handler may destroy them.
 */
#include "frontend/view/pointer_router.h"

#include <vector>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_handler.h"

namespace frontend {

namespace {

// Handlers are collected first: a handler may change the object's components.
std::vector<engine::Weak<engine::Component>> Handlers(engine::GameObject& object) {
  std::vector<engine::Weak<engine::Component>> out;
  for (const auto& c : object.components())
    if (dynamic_cast<engine::PointerHandler*>(c.get())) out.emplace_back(c.get());
  return out;
}

// Each handler is checked again just before its call, since an earlier one may have destroyed or
// disabled it.
template <typename Call>
void Send(engine::GameObject& object, Call call) {
  for (auto& weak : Handlers(object)) {
    engine::Component* c = weak.get();
    if (c && c->isActiveAndEnabled()) call(*dynamic_cast<engine::PointerHandler*>(c));
  }
}

constexpr float kDefaultPressGuardSeconds = 0.3f;

}  // namespace

double PointerRouter::Now() {
  engine::Engine* engine = engine::CurrentOrNull();
  return engine ? engine->clock().unscaledTime() : 0.0;
}

bool PointerRouter::TooSoon(const engine::GameObject& target) const {
  const auto* button = target.GetComponent<engine::Button>();
  engine::Engine* engine = engine::CurrentOrNull();
  if (!button || !engine || !lastInputAt_) return false;
  const float guard = engine->settings().Get<float>("ui.pressGuardSeconds", kDefaultPressGuardSeconds);
  // With the last input at 10.0 s and a button that appeared at 10.1 s, a press at 10.3 s is
  // ignored and one at 10.5 s goes through.
  return button->appearedAt() > *lastInputAt_ && Now() - button->appearedAt() < guard;
}

engine::InputField* PointerRouter::Focused(const engine::Scene& scene) const {
  engine::InputField* field = focused_.get();
  if (field && field->focused && field->isActiveAndEnabled()) return field;
  for (engine::InputField* f : scene.FindObjectsOfType<engine::InputField>())
    if (f->focused && f->enabled()) return f;
  return nullptr;
}

void PointerRouter::Focus(engine::InputField* field) {
  if (engine::InputField* old = focused_.get(); old && old != field) old->focused = false;
  focused_.Reset(field);
  if (field) field->focused = true;
}

void PointerRouter::Press(engine::GameObject* target) {
  if (target && TooSoon(*target)) target = nullptr;  // a press on nothing
  // Set after TooSoon, which needs the previous input's time. An ignored press counts as input
  // too, so the next press on that same button is accepted.
  lastInputAt_ = Now();
  pressed_.Reset(target);
  engine::InputField* field = target ? target->GetComponent<engine::InputField>() : nullptr;
  // Pressing the focused field again keeps its focus; a different field gains it only on the click
  // in Release.
  if (field != focused_.get()) Focus(nullptr);
  if (target) Send(*target, [](engine::PointerHandler& h) { h.OnPointerDown(); });
}

void PointerRouter::Release(engine::GameObject* target) {
  // The member is cleared before any handler runs; this weak copy then tells whether the object
  // survived.
  const engine::Weak<engine::GameObject> pressed = pressed_;
  pressed_.Reset();
  if (!pressed) return;
  Send(*pressed.get(), [](engine::PointerHandler& h) { h.OnPointerUp(); });
  // The release may have destroyed the object; a click needs it still there.
  if (!pressed || pressed.get() != target) return;
  Send(*target, [](engine::PointerHandler& h) { h.OnPointerClick(); });
  // The raw target may be touched only while the weak copy still holds.
  if (!pressed) return;
  auto* field = target->GetComponent<engine::InputField>();
  if (field && field->interactable && field->isActiveAndEnabled()) Focus(field);
}

}  // namespace frontend
