#include "frontend/sdl/frame_driver.h"

#include <SDL.h>

#include <cmath>

namespace frontend {

void DriveFrames(const std::function<double()>& tick, const std::function<void()>& finished) {
  for (;;) {
    const double wait = tick();
    if (wait < 0) break;
    const int ms = static_cast<int>(std::ceil(wait * 1000));
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);  // leaves the event queued for the next tick
  }
  finished();
}

}  // namespace frontend
