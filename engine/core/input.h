#pragma once
// Input state of the current frame, written by the front end (or a headless script) before
// the frame and read by the game during it.

#include <set>
#include <string>

#include "engine/core/math.h"

namespace engine {

enum class Key { Escape, Return, Space, Backspace };

class Input {
 public:
  bool GetKeyDown(Key key) const { return pressed_.contains(key); }
  void PressKey(Key key) { pressed_.insert(key); }

  Vec2 pointerPosition{};  // screen pixels, origin top left
  bool pointerHeld = false;

  // Text typed this frame (UTF-8), for the focused input field.
  std::string typedText;

  // Forgets this frame's presses; the engine calls it at the end of every frame.
  void EndFrame() {
    pressed_.clear();
    typedText.clear();
  }

 private:
  std::set<Key> pressed_;
};

// Size of the screen the game is drawn on, in pixels.
struct Screen {
  int width = 1080;
  int height = 1920;
  float dpi = 160;
};

}  // namespace engine
