#pragma once
// A stand-in for an animation state machine: named states with a length, played from a
// chosen point; triggers that move to a named state. What plays is visible in the dump.

#include <map>
#include <string>

#include "engine/scene/component.h"

namespace engine {

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  struct State {
    float length = 1.0f;  // seconds
    bool loop = false;
    std::string next;  // state entered when a non-looping state ends; empty: stays
  };

  void AddState(const std::string& name, State state) { states_[name] = std::move(state); }
  void AddTrigger(const std::string& trigger, const std::string& targetState) { triggers_[trigger] = targetState; }
  bool HasState(const std::string& name) const { return states_.contains(name); }

  // Plays `state` on `layer` from `normalizedTime` (0: its start). Only layer 0 exists.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
  void SetTrigger(const std::string& trigger);
  void Stop();

  const std::string& currentState() const { return current_; }
  float stateTime() const { return stateTime_; }  // seconds into the current state
  bool playing() const { return playing_; }
  int playCount() const { return playCount_; }  // how often a state was (re)started

  void Update() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  std::map<std::string, State> states_;
  std::map<std::string, std::string> triggers_;
  std::string current_;
  float stateTime_ = 0;
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace engine
