#pragma once
// A fingerprint of everything a frame of the scene shows: the screen, the camera's view and,
// for every object in drawing order, its place on screen and the fields its pictures, text,
// switches, input fields and lines are drawn from. Two frames with the same signature look
// the same, so the window draws only when it changes and an idle screen costs next to
// nothing. A field the renderer starts drawing from belongs here too.

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "frontend/view/view.h"

namespace frontend {

// What one frame shows, worked out once a frame and shared by whoever needs it: the window
// (is it the frame on screen?) and the renderer (which objects still look as they did?).
struct FrameLook {
  std::uint64_t signature = 0;
  View view;
  double seconds = 0;                      // the engine's unscaled time
  std::vector<engine::GameObject*> order;  // drawing order
  std::vector<std::uint64_t> objectLooks;  // ObjectSignature of each, in that order
};

FrameLook LookOfFrame(engine::Engine& engine);

std::uint64_t FrameSignature(engine::Engine& engine);

// The same for one object: its place and every enabled component it is drawn from.
// `seconds`: the engine's unscaled time (a caret blinks by it).
std::uint64_t ObjectSignature(const engine::GameObject& object, double seconds);

}  // namespace frontend
