#pragma once
// Tweens: values, placements and shakes that change over time, driven by the engine clock.
//
//   auto count = engine::Tween::To(100, 250, 0.5f, [label](int v) { label->text = std::to_string(v); })
//                    .SetEase(engine::Ease::Linear)
//                    .OnComplete(done);
//   engine::Tween::Move(card.transform(), {0, 150, 0}, 1.0f);
//   engine::Tween::ShakePosition(betLabel.transform(), 0.5f, 50, 10, 90, false, true).SetAutoKill(false);
//
// A Tween is a cheap handle; copies share one tween with each other and with the manager. A
// tween begins at the first tween phase after it was made (the same frame's when it is made in
// an Update or a routine; the next frame's when made by a tween callback). Values it starts
// "from where they are" (a move's start position, a getter's value) are read then, once;
// Restart replays from the same recorded start. Every tween ends exactly on its end value.
// A killed tween stays killed: its handles ignore every call and answer IsActive() false, and
// it lets go of its callbacks. An empty handle (Tween{}) does nothing either. Sequences:
// engine/tween/tween_sequence.h; routine waits: engine/tween/wait_for_completion.h.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/shake_path.h"
#include "engine/tween/tween_plan.h"
#include "engine/tween/value_lerp.h"

namespace engine {

class Object;
class Transform;
class TweenSequence;
namespace detail {
class TweenNode;
}

class Tween {
 public:
  Tween() = default;  // empty

  // --- values (from/to given, or read from the getter when the tween begins) ---
  template <TweenValue T>
  static Tween To(T from, T to, float duration, std::type_identity_t<std::function<void(T)>> onValue);
  template <TweenValue T>
  static Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                  T to, float duration);
  // Anything else: a plan of begin/apply functions (see tween_plan.h).
  static Tween FromPlan(TweenPlan plan, float duration);

  // --- transforms: stop quietly, without completing, once the object is destroyed ---
  static Tween Move(Transform& transform, Vec3 to, float duration);  // world position
  static Tween MoveX(Transform& transform, float to, float duration);
  static Tween MoveY(Transform& transform, float to, float duration);
  static Tween MoveZ(Transform& transform, float to, float duration);
  static Tween LocalMove(Transform& transform, Vec3 to, float duration);  // position in the parent
  static Tween LocalMoveX(Transform& transform, float to, float duration);
  static Tween LocalMoveY(Transform& transform, float to, float duration);
  static Tween LocalMoveZ(Transform& transform, float to, float duration);
  static Tween Scale(Transform& transform, Vec3 to, float duration);   // local scale
  static Tween Scale(Transform& transform, float to, float duration);  // same on every axis
  // Euler degrees, blended axis by axis (no wrapping: 350 to 10 turns back 340 degrees).
  static Tween Rotate(Transform& transform, Vec3 to, float duration);  // world angles
  static Tween LocalRotate(Transform& transform, Vec3 to, float duration);
  // Shakes the local position around where it is when the shake begins, and ends exactly there.
  // Runs linear unless an ease is set. Random points come from engine::Current().random().
  static Tween ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                             float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  static Tween ShakePosition(Transform& transform, const ShakeOptions& options);

  // --- settings, each returns this handle ---
  Tween& SetEase(Ease ease);                          // default Ease::OutQuad
  Tween& SetDelay(float seconds);                     // before the tween begins; default 0
  Tween& SetUnscaledTime(bool unscaled = true);       // real time, running while Clock::timeScale is 0
  Tween& SetAutoKill(bool autoKill);                  // false: kept after completion, for Restart
  Tween& SetTarget(const void* target);               // what KillTweensOf finds it by (transforms: set)
  Tween& SetLink(const Object& object);               // stops quietly once `object` is destroyed
  Tween& OnUpdate(std::function<void()> callback);    // after every update of the value
  Tween& OnComplete(std::function<void()> callback);  // once, at the end (also by Complete)

  // --- control (ignored on a tween inside a sequence: control the sequence) ---
  void Play();   // goes on after Pause
  void Pause();  // holds where it is
  // From the beginning, playing; with includeDelay false it starts right after its delay.
  void Restart(bool includeDelay = true);
  void Complete();                   // jumps to the end: end values and callbacks, at once
  void Kill(bool complete = false);  // stops for good; completes first when asked

  // --- state ---
  explicit operator bool() const { return node_ != nullptr; }  // not empty (it may be killed)
  bool IsActive() const;                                       // not empty and not killed
  bool IsPlaying() const;                                      // active, not paused and not complete
  bool IsComplete() const;                                     // reached its end (and not restarted since)
  float Duration() const;                                      // seconds, without the delay
  float Elapsed() const;                                       // seconds since it began, delay included
  friend bool operator==(const Tween& a, const Tween& b) { return a.node_ == b.node_; }

 protected:
  explicit Tween(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
  std::shared_ptr<detail::TweenNode> node_;

 private:
  friend class TweenSequence;
};

// Kills every tween on `target` (a transform, a label, any object, by address), completing
// each first when asked. A sequence counts when a tween inside it is on the target. Returns
// how many were killed.
int KillTweensOf(const void* target, bool complete = false);

// --- templates ---

template <TweenValue T>
Tween Tween::To(T from, T to, float duration, std::type_identity_t<std::function<void(T)>> onValue) {
  TweenPlan plan;
  plan.apply = [from, to, onValue = std::move(onValue)](float t) {
    if (onValue) onValue(LerpValue(from, to, t));
    return true;
  };
  return FromPlan(std::move(plan), duration);
}

template <TweenValue T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                T to, float duration) {
  auto from = std::make_shared<T>();
  TweenPlan plan;
  plan.begin = [from, getter = std::move(getter)] {
    if (getter) *from = getter();
    return true;
  };
  plan.apply = [from, to, setter = std::move(setter)](float t) {
    if (setter) setter(LerpValue(*from, to, t));
    return true;
  };
  return FromPlan(std::move(plan), duration);
}

}  // namespace engine
