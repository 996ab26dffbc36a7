/*
 * Boils what a frame shows down to 64-bit numbers that can be compared cheaply. LookOfFrame works
 * out the view and the drawing order, has ObjectSignature hash each listed object on its own, then
 * folds those results into the frame's signature in drawing order. Swapping two overlapping
 * objects therefore changes the frame's signature even though neither object's own signature
 * changes. Nothing is remembered between calls, so comparing with an earlier frame is left to the
 * caller.
 */
#include "frontend/view/frame_signature.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/toggle.h"
#include "frontend/view/draw_order.h"
#include "frontend/view/view.h"

namespace frontend {

namespace {

// FNV-1a over the bytes of each value: fast, and a missed change needs a 64-bit collision.
class Hasher {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001B3ull;
  }
  // Hashes the value's raw bytes, so T must have no padding and must hold its content itself, not
  // through a pointer. A bare std::string would pick this overload, which is why callers wrap text
  // in a string_view.
  template <typename T>
  void Add(const T& value) {
    Bytes(&value, sizeof value);
  }
  // The length goes in first to keep neighbouring texts apart: "ab" then "c" must not hash like
  // "a" then "bc".
  void Add(std::string_view text) {
    Add(text.size());
    Bytes(text.data(), text.size());
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

void AddColor(Hasher& h, engine::Color c) {
  const float channels[4] = {c.r, c.g, c.b, c.a};
  h.Bytes(channels, sizeof channels);
}

// The first matching type decides which fields count. A component of a type not listed here adds
// nothing.
void AddComponent(Hasher& h, const engine::Component& component, double seconds) {
  const engine::Component* c = &component;
  if (const auto* image = dynamic_cast<const engine::Image*>(c)) {
    h.Add(std::string_view(image->sprite));
    AddColor(h, image->color);
    h.Add(image->material ? std::string_view(image->material->name) : std::string_view());
    h.Add(image->fillAmount);
    h.Add(image->preserveAspect);
  } else if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c)) {
    h.Add(std::string_view(sprite->sprite));
    AddColor(h, sprite->color);
    h.Add(sprite->size.x);
    h.Add(sprite->size.y);
  } else if (const auto* label = dynamic_cast<const engine::Label*>(c)) {
    h.Add(std::string_view(label->text));
    h.Add(label->fontSize);
    AddColor(h, label->color);
    h.Add(label->alignment);
    h.Add(label->bold);
    h.Add(label->wrap);
    h.Add(label->shrinkToFit);
    h.Add(label->minFontSize);
  } else if (const auto* button = dynamic_cast<const engine::Button*>(c)) {  // it tints its picture
    h.Add(button->IsInteractable());
    h.Add(button->pressed);
    AddColor(h, button->normalColor);
    AddColor(h, button->pressedColor);
    AddColor(h, button->disabledColor);
  } else if (const auto* toggle = dynamic_cast<const engine::Toggle*>(c)) {
    h.Add(toggle->isOn());
    h.Add(toggle->IsInteractable());
  } else if (const auto* field = dynamic_cast<const engine::InputField*>(c)) {
    h.Add(std::string_view(field->text()));
    h.Add(std::string_view(field->placeholder));
    // Half-second phases: at 12.3 s the remainder is 0.3 and this is true, at 12.7 s it is false.
    // A focused field thus changes the signature twice a second, an unfocused one not at all.
    h.Add(field->focused && field->interactable && std::fmod(seconds, 1.0) < 0.5);  // the caret's blink
  } else if (const auto* line = dynamic_cast<const engine::LineRenderer*>(c)) {
    h.Add(line->positions.size());
    h.Bytes(line->positions.data(), line->positions.size() * sizeof(engine::Vec3));
    h.Add(line->startWidth);
    h.Add(line->endWidth);
    AddColor(h, line->startColor);
    AddColor(h, line->endColor);
    h.Add(line->useWorldSpace);
  }
}

}  // namespace

std::uint64_t ObjectSignature(const engine::GameObject& object, double seconds) {
  Hasher h;
  // The address tells identical-looking objects apart, so signatures mean something only within
  // one run.
  h.Add(&object);
  h.Add(object.transform().LocalToWorld().m);
  const LocalRect rect = RectOf(object.transform());
  const float corners[4] = {rect.left, rect.bottom, rect.right, rect.top};
  h.Bytes(corners, sizeof corners);
  for (const auto& component : object.components()) {
    // Hashed for disabled components too, so switching one off shows up, while edits to its fields
    // stay unseen until it is enabled again.
    h.Add(component->enabled());
    if (component->enabled()) AddComponent(h, *component, seconds);
  }
  return h.value();
}

FrameLook LookOfFrame(engine::Engine& engine) {
  FrameLook look;
  Hasher h;
  const engine::Screen& screen = engine.screen();
  look.view = MakeView(engine.scene(), screen.width, screen.height);
  h.Add(screen.width);
  h.Add(screen.height);
  h.Add(look.view.pixelsPerUnit);
  h.Add(look.view.camera.x);
  h.Add(look.view.camera.y);
  AddColor(h, look.view.background);
  // Not hashed itself, or every frame would look new; time counts only through the caret.
  look.seconds = engine.clock().unscaledTime();
  look.order = DrawOrder(engine.scene());
  look.objectLooks.reserve(look.order.size());
  for (const engine::GameObject* object : look.order) {
    look.objectLooks.push_back(ObjectSignature(*object, look.seconds));
    h.Add(look.objectLooks.back());
  }
  look.signature = h.value();
  return look;
}

std::uint64_t FrameSignature(engine::Engine& engine) { return LookOfFrame(engine).signature; }

}  // namespace frontend
