// The browser calls the frame from its animation frames; the page cannot sleep in a loop of
// its own, and the call returns at once so that the browser gets its thread back.
#include "frontend/sdl/frame_driver.h"

#include <emscripten.h>

namespace frontend {

namespace {

struct Frames {
  std::function<double()> tick;
  std::function<void()> finished;
};

void OnAnimationFrame(void* argument) {
  auto* frames = static_cast<Frames*>(argument);
  if (frames->tick() >= 0) return;
  emscripten_cancel_main_loop();
  frames->finished();
  delete frames;
}

}  // namespace

void DriveFrames(const std::function<double()>& tick, const std::function<void()>& finished) {
  // Frames at the display's own rate; "simulate an infinite loop" keeps the caller's stack (the
  // engine lives on main's) as it is, and nothing after this call runs.
  emscripten_set_main_loop_arg(OnAnimationFrame, new Frames{tick, finished}, 0, 1);
}

}  // namespace frontend
