/*
 * Forwards calls on a tween handle to the node that its copies and the manager share. FromPlan
 * turns a plan into such a node and registers it, after which the manager's updates drive it.
 * Settings are written straight into the node's fields, while control goes through its methods. On
 * an empty handle settings and control do nothing, and the queries answer false or zero.
 */
#include "engine/tween/tween.h"

#include <utility>

#include "engine/engine.h"
#include "engine/scene/object.h"
#include "engine/tween/plan_node.h"

namespace engine {

Tween Tween::FromPlan(TweenPlan plan, float duration) {
  auto node = std::make_shared<detail::PlanNode>(std::move(plan), duration);
  Current().tweens().Add(node);
  return Tween(std::move(node));
}

// --- settings ---

Tween& Tween::SetEase(Ease ease) {
  if (node_) node_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // A negative delay becomes 0, and so does NaN, since its comparison is false.
  if (node_) node_->delay = seconds > 0 ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (node_) node_->unscaledTime = unscaled;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (node_) node_->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (node_) node_->target = target;
  return *this;
}

Tween& Tween::SetLink(const Object& object) {
  if (node_) {
    node_->link = object.AliveToken();
    // An expired token looks the same as one never set, so this flag tells a destroyed object from
    // a tween without a link.
    node_->linked = true;
  }
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (node_) node_->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (node_) node_->onComplete = std::move(callback);
  return *this;
}

// --- control ---
// Each call holds the tween by a local copy: a callback it runs may drop this handle's hold.

void Tween::Play() {
  // The node's own Play and Pause don't check for nesting, unlike its Restart, Complete and Kill,
  // so the check is made here.
  if (node_ && !node_->nested()) node_->Play();
}

void Tween::Pause() {
  if (node_ && !node_->nested()) node_->Pause();
}

void Tween::Restart(bool includeDelay) {
  if (const auto node = node_) node->Restart(includeDelay);
}

void Tween::Complete() {
  if (const auto node = node_) node->Complete();
}

void Tween::Kill(bool complete) {
  if (const auto node = node_) node->Kill(complete);
}

// --- state ---

bool Tween::IsActive() const { return node_ && !node_->killed(); }

// Completion leaves the node's playing flag set, hence the separate test for it.
bool Tween::IsPlaying() const { return IsActive() && node_->playing() && !node_->complete(); }

// Stays true for a tween that was killed automatically on completion, although IsActive is then
// false.
bool Tween::IsComplete() const { return node_ && node_->complete(); }

float Tween::Duration() const { return node_ ? static_cast<float>(node_->Duration()) : 0.0f; }

float Tween::Elapsed() const { return node_ ? static_cast<float>(node_->elapsed()) : 0.0f; }

int KillTweensOf(const void* target, bool complete) { return Current().tweens().KillTweensOf(target, complete); }

}  // namespace engine
