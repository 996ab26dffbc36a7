#pragma once
// The timed notice: a short text that hides itself after a given time ("Preparing..." for
// 1.5 s, say). The time runs on real, unscaled time, so a paused game still hides it. A
// waiting notice ("Connecting..." while an answer is on its way) stays until hidden and
// breathes, so the player sees the game is alive.

#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace engine {
class Label;
}

class InformPanel : public engine::Component {
  ENGINE_COMPONENT(InformPanel)
 public:
  engine::Label* informLabel = nullptr;  // the notice's text
  float appearTime = 0;                  // seconds the current notice stays

  // Shows `text` for `theTime` seconds. A notice shown over another gets its full time.
  void Show(const std::string& text, float theTime);
  // Shows `text` until Hide(), its text fading in and out on a slow beat.
  void ShowWaiting(const std::string& text, float longest);
  // Stops the timer and hides the notice now (an answer arrived that the notice waited for).
  void Hide();

  void Update() override;

  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  engine::Routine ProcessShowInform();
  void StopBreathing();

  bool bWaiting_ = false;
  float waitingSince_ = 0;
  float fullAlpha_ = 1;
};
