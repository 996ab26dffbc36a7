#pragma once
// A stand-in for an animation state machine: named states with a length, played from a
// chosen point; triggers that move to a named state. What plays is visible in the dump.
//
// A state may carry a clip: a function that poses the object (scale, colour, sprite) at a
// time into the state. It receives the object instead of capturing it, so a copy of a
// template poses its own object. The clip is applied when the state starts and every frame
// while it plays; a stopped animator leaves the object in its last pose.

#include <functional>
#include <map>
#include <string>

#include "engine/scene/component.h"

namespace engine {

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  // Poses `object` at `seconds` into the state (within one cycle for a looping state).
  using Clip = std::function<void(GameObject& object, float seconds)>;

  struct State {
    float length = 1.0f;  // seconds
    bool loop = false;
    std::string next;  // state entered when a non-looping state ends; empty: stays
    Clip clip;         // empty: the state only keeps time
  };

  // Played from its start whenever the animator is enabled, and by Play(); empty: none.
  std::string defaultState;

  void AddState(const std::string& name, State state) { states_[name] = std::move(state); }
  void AddTrigger(const std::string& trigger, const std::string& targetState) { triggers_[trigger] = targetState; }
  bool HasState(const std::string& name) const { return states_.contains(name); }
  bool HasTrigger(const std::string& trigger) const { return triggers_.contains(trigger); }

  // Plays `state` on `layer` from `normalizedTime` (0: its start). Only layer 0 exists.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
  // Plays the default state from its start; nothing when there is none.
  void Play();
  // Moves to the trigger's state, from its start. An unknown trigger is logged and ignored.
  void SetTrigger(const std::string& trigger);
  // Freezes the current state where it is.
  void Stop();

  const std::string& currentState() const { return current_; }
  float stateTime() const { return stateTime_; }  // seconds into the current state (its cycle, when looping)
  bool playing() const { return playing_; }
  int playCount() const { return playCount_; }                 // how often a state was (re)started
  const std::string& lastTrigger() const { return trigger_; }  // empty: none set yet

  void OnEnable() override;
  void Update() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void Pose();

  std::map<std::string, State> states_;
  std::map<std::string, std::string> triggers_;
  std::string current_;
  std::string trigger_;
  float stateTime_ = 0;
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace engine
