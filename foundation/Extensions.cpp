/*
 * Animates number labels and gives short forms for common scene edits. Both counting calls share
 * one path that reads the starting number from the label's text, then hands a tween the job of
 * rewriting that text. The label itself is the sole record of progress, so other code that changes
 * its text changes where the next count starts.
 */
#include "foundation/Extensions.h"

#include <charconv>
#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/animator.h"
#include "engine/ui/label.h"

namespace Vantrel::Extensions {

// The integer a label shows: decimal digits with an optional sign, spaces around allowed.
// Text that holds no such integer counts from 0, so the label still ends on its value.
int ShownInteger(const std::string& text) {
  std::string_view digits(text);
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  // std::from_chars takes a leading minus but no plus, so "+25" needs its sign removed to read as
  // 25.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Both tests count: "12abc" parses as 12 but stops early, and "99999999999" overflows int; each
  // gives 0.
  if (error != std::errc{} || end != digits.data() + digits.size()) return 0;
  return value;
}

namespace {

void Count(engine::Label& label, int finalaValue, float seconds, std::function<void()> completeAction) {
  const int start = ShownInteger(label.text);
  if (start == finalaValue) return;
  // Shows the parsed number at once, so " +7" becomes "7" and text with no integer becomes "0".
  label.text = std::to_string(start);
  engine::Label* target = &label;
  auto tween = engine::Tween::To(start, finalaValue, seconds, [target](int v) { target->text = std::to_string(v); })
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(target)
                   .SetLink(label);  // a destroyed label ends the count quietly
  if (completeAction) tween.OnComplete(std::move(completeAction));
}

}  // namespace

void Counting(engine::Label& label, int finalaValue, std::function<void()> completeAction) {
  Count(label, finalaValue, 0.5f, std::move(completeAction));
}

void CountingLong(engine::Label& label, int finalaValue, std::function<void()> completeAction) {
  Count(label, finalaValue, 1.5f, std::move(completeAction));
}

void SetX(engine::Transform& transform, float x) {
  engine::Vec3 p = transform.position();
  p.x = x;
  transform.SetPosition(p);
}

void SetY(engine::Transform& transform, float y) {
  engine::Vec3 p = transform.position();
  p.y = y;
  transform.SetPosition(p);
}

void SetZ(engine::Transform& transform, float z) {
  engine::Vec3 p = transform.position();
  p.z = z;
  transform.SetPosition(p);
}

void DestroyChildren(engine::Transform& root) {
  // Taken before any change, because the second loop detaches the very children being walked.
  const auto children = root.gameObject().children();
  for (engine::GameObject* child : children) engine::Destroy(child);
  for (engine::GameObject* child : children) child->SetParent(nullptr);
}

void DestroyImmediateChildren(engine::Transform& root) {
  const auto children = root.gameObject().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::DestroyImmediate(*it);
}

void PlayDirect(engine::Animator& animator, const std::string& name) { animator.Play(name, 0, 0.0f); }

// The lower bound is tested first: with min 10 and max 0, a value of 5 gives 10 and 20 gives 0.
int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

}  // namespace Vantrel::Extensions
