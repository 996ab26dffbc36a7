#pragma once
// What the desktop share sheet did, said on the screen for a moment: a plate at the foot of the
// game window, in the game's art, above every panel ("Copied to the clipboard"). Presses go
// through it and it does not pause the game; it goes after SHOW_SECONDS of real time. Showing
// it again while it is up writes the new words and starts its time again.

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Label;
}

namespace platform::share {

class ShareNotice : public engine::Component {
  ENGINE_COMPONENT(ShareNotice)
 public:
  static constexpr float SHOW_SECONDS = 2.0f;
  static constexpr const char* kObjectName = "ShareNotice";

  // Shows `text` in the current scene's notice, made on first use.
  static ShareNotice* Show(const std::string& text);

  void Update() override;

 private:
  engine::Label* text_ = nullptr;
  double shownAt_ = 0;  // real time
};

}  // namespace platform::share
