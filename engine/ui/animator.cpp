#include "engine/ui/animator.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace engine {

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (layer != 0) return;
  current_ = state;
  auto it = states_.find(state);
  const float length = it == states_.end() ? 0.0f : it->second.length;
  stateTime_ = normalizedTime * length;
  playing_ = true;
  ++playCount_;
}

void Animator::SetTrigger(const std::string& trigger) {
  auto it = triggers_.find(trigger);
  if (it != triggers_.end()) Play(it->second);
}

void Animator::Stop() { playing_ = false; }

void Animator::Update() {
  if (!playing_) return;
  stateTime_ += Current().clock().deltaTime();
  auto it = states_.find(current_);
  if (it == states_.end() || it->second.loop || stateTime_ < it->second.length) return;
  if (it->second.next.empty()) {
    stateTime_ = it->second.length;
    return;
  }
  Play(it->second.next);
}

void Animator::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["state"] = current_;
  out["stateTime"] = stateTime_;
  out["playing"] = playing_;
}

}  // namespace engine
