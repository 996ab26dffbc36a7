#pragma once
// A rewarded video ad of the desktop ad service, over the whole game window: a house ad for
// one of the maker's other games, a countdown to the reward and a close button. Watched to the
// end it earns the reward (the panel then says so and waits to be closed); closed before the
// end it earns nothing. The game pauses while it plays (a PlatformOverlay); its countdown runs
// on real time, so a headless run plays it on the stepped clock. The back key closes it.
// Headless scripts press AdCloseButton; the countdown is AdCountdown.

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Label;
}

namespace platform {

class VideoAdPanel : public engine::Component {
  ENGINE_COMPONENT(VideoAdPanel)
 public:
  struct Events {
    std::function<void()> earned;  // the countdown reached its end
    std::function<void()> closed;  // the panel went away (after `earned`, or without it)
  };
  // `game`: 0 or 1, which of the two house ads plays.
  static VideoAdPanel* Show(float countdownSeconds, int game, Events events);

  float secondsLeft = 0;
  bool bEarned = false;

  void CloseAction();
  void Update() override;
  void OnDestroy() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void Build(int game);
  void WriteCountdown();
  Events events_;
  engine::Label* countdown_ = nullptr;
};

}  // namespace platform
