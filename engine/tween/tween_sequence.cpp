/*
 * Gives a sequence a handle that works like a plain tween's, with a SequenceNode behind it.
 * Sequence() registers an empty node with the manager, and the calls that follow fill it with
 * tweens, pauses and callbacks. A tween the node turns down is logged as an error and the chain
 * goes on without it.
 */
#include "engine/tween/tween_sequence.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/tween/sequence_node.h"

namespace engine {

TweenSequence Sequence() {
  auto node = std::make_shared<detail::SequenceNode>();
  Current().tweens().Add(node);
  return TweenSequence(std::move(node));
}

TweenSequence::TweenSequence(std::shared_ptr<detail::SequenceNode> node) : Tween(std::move(node)) {}

// The cast is unchecked and relies on the constructor above accepting only a SequenceNode. An
// empty handle yields null, which the building calls test for.
detail::SequenceNode* TweenSequence::sequence() const { return static_cast<detail::SequenceNode*>(node_.get()); }

void TweenSequence::Refused(const char* step) const {
  // The node answers only yes or no, so the message lists the possible reasons together.
  Current().log().Error(std::string("tween sequence: ") + step +
                        " refused a tween that is empty, killed, already begun, in a sequence, or this sequence");
}

TweenSequence& TweenSequence::Append(const Tween& tween) {
  // An empty sequence handle stops at the first test, so it logs nothing; only a refusal by an
  // existing node is reported.
  if (sequence() && !sequence()->Append(tween.node_)) Refused("Append");
  return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
  if (sequence() && !sequence()->Join(tween.node_)) Refused("Join");
  return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, const Tween& tween) {
  if (sequence() && !sequence()->Insert(atSeconds, tween.node_)) Refused("Insert");
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  // No tween is handed over here, so there is no refusal to report.
  if (sequence()) sequence()->AppendInterval(seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  if (sequence()) sequence()->AppendCallback(std::move(callback));
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (sequence()) sequence()->InsertCallback(atSeconds, std::move(callback));
  return *this;
}

TweenSequence& TweenSequence::SetEase(Ease ease) {
  // The base call does the work, but its Tween& result is not returned: Append could not be
  // chained on it, as in Sequence().SetEase(e).Append(t).
  Tween::SetEase(ease);
  return *this;
}

TweenSequence& TweenSequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return *this;
}

TweenSequence& TweenSequence::SetUnscaledTime(bool unscaled) {
  Tween::SetUnscaledTime(unscaled);
  return *this;
}

TweenSequence& TweenSequence::SetAutoKill(bool autoKill) {
  Tween::SetAutoKill(autoKill);
  return *this;
}

TweenSequence& TweenSequence::SetTarget(const void* target) {
  Tween::SetTarget(target);
  return *this;
}

TweenSequence& TweenSequence::SetLink(const Object& object) {
  Tween::SetLink(object);
  return *this;
}

TweenSequence& TweenSequence::OnUpdate(std::function<void()> callback) {
  Tween::OnUpdate(std::move(callback));
  return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> callback) {
  // The node holds one completion callback, so a second call replaces the first.
  Tween::OnComplete(std::move(callback));
  return *this;
}

}  // namespace engine
