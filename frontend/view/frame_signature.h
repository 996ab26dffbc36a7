#pragma once
// A fingerprint of everything a frame of the scene shows: the screen, the camera's view and,
// for every object in drawing order, its place on screen and the fields its pictures, text,
// switches, input fields and lines are drawn from. Two frames with the same signature look
// the same, so the window draws only when it changes and an idle screen costs next to
// nothing. A field the renderer starts drawing from belongs here too.

#include <cstdint>

#include "engine/engine.h"

namespace frontend {

std::uint64_t FrameSignature(engine::Engine& engine);

}  // namespace frontend
