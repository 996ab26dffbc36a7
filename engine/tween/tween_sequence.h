#pragma once
// Sequences: tweens, pauses and callbacks one after another (or side by side) on one timeline.
//
//   toast = engine::Sequence()
//               .Append(engine::Tween::LocalMoveY(parent, 100, 1.0f))
//               .AppendInterval(1.0f)
//               .AppendCallback([this] { gameObject().SetActive(false); })
//               .SetUnscaledTime()
//               .SetAutoKill(false);
//
// A tween handed to a sequence belongs to it: it runs on the sequence's time (its own delay
// stays part of its place) and ignores control calls of its own. Only a tween that has not
// begun can be handed over; a refused one is logged and keeps running on its own. A step that
// ends within a frame hands the rest of that frame to the next step. Sequences run linear
// unless an ease is set, which then bends the whole timeline.

#include <functional>
#include <memory>

#include "engine/tween/tween.h"

namespace engine {

namespace detail {
class SequenceNode;
}

class TweenSequence : public Tween {
 public:
  TweenSequence() = default;  // empty

  TweenSequence& Append(const Tween& tween);                      // at the end of the timeline
  TweenSequence& Join(const Tween& tween);                        // starting with the last one placed
  TweenSequence& Insert(float atSeconds, const Tween& tween);     // at a time of its own
  TweenSequence& AppendInterval(float seconds);                   // a pause at the end
  TweenSequence& AppendCallback(std::function<void()> callback);  // runs when the timeline gets there
  TweenSequence& InsertCallback(float atSeconds, std::function<void()> callback);

  // The settings of Tween, returning the sequence so that the sentence can go on.
  TweenSequence& SetEase(Ease ease);  // default Ease::Linear for a sequence
  TweenSequence& SetDelay(float seconds);
  TweenSequence& SetUnscaledTime(bool unscaled = true);
  TweenSequence& SetAutoKill(bool autoKill);
  TweenSequence& SetTarget(const void* target);
  TweenSequence& SetLink(const Object& object);
  TweenSequence& OnUpdate(std::function<void()> callback);
  TweenSequence& OnComplete(std::function<void()> callback);

 private:
  friend TweenSequence Sequence();
  explicit TweenSequence(std::shared_ptr<detail::SequenceNode> node);
  detail::SequenceNode* sequence() const;
  void Refused(const char* step) const;
};

// A new empty sequence, registered with the running engine.
TweenSequence Sequence();

}  // namespace engine
