/*
 * Advances a clock through named states and lets the current state's clip pose the object. Every
 * way in, from enabling, a trigger or a finished state's `next`, goes through the three-argument
 * Play, which sets the time and poses at once; Update then adds each frame's delta and poses
 * again.
 */
#include "engine/ui/animator.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace engine {

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (layer != 0) return;
  current_ = state;
  // An unknown name still becomes the current state, at time 0 and without a pose; Update then
  // only adds up time.
  auto it = states_.find(state);
  const float length = it == states_.end() ? 0.0f : it->second.length;
  stateTime_ = normalizedTime * length;
  playing_ = true;
  ++playCount_;
  Pose();
}

void Animator::Play() {
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::SetTrigger(const std::string& trigger) {
  trigger_ = trigger;
  auto it = triggers_.find(trigger);
  if (it == triggers_.end()) {
    // A scene wired with a misspelt trigger would otherwise just look frozen.
    Current().log().Info("Animator on " + gameObject().Path() + " has no trigger '" + trigger + "'");
    return;
  }
  Play(it->second);
}

void Animator::Stop() { playing_ = false; }

// Showing the object again starts its default state afresh (a display pops up every time).
void Animator::OnEnable() { Play(); }

void Animator::Update() {
  if (!playing_) return;
  stateTime_ += Current().clock().deltaTime();
  auto it = states_.find(current_);
  if (it == states_.end()) return;
  const State& state = it->second;
  if (state.loop) {
    // With length 0.5, a time of 0.6 wraps to 0.1. A zero length is left out because fmod by zero
    // gives NaN.
    if (state.length > 0) stateTime_ = std::fmod(stateTime_, state.length);
  } else if (stateTime_ >= state.length) {
    stateTime_ = state.length;
    if (!state.next.empty()) {
      // Play has already posed the new state, hence the return. Time past the end is dropped: a
      // state of length 1 that reaches 1.05 starts `next` at 0.
      Play(state.next);
      return;
    }
  }
  Pose();
}

void Animator::Pose() {
  auto it = states_.find(current_);
  if (it != states_.end() && it->second.clip) it->second.clip(gameObject(), stateTime_);
}

void Animator::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["state"] = current_;
  out["stateTime"] = stateTime_;
  out["playing"] = playing_;
  out["playCount"] = playCount_;
  out["lastTrigger"] = trigger_;
}

}  // namespace engine
