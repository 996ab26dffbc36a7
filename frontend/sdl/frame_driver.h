#pragma once
// Who calls the game's frame: the desktop window runs its own loop and sleeps between frames
// (waking early for an event); the browser calls it from its animation frames. Either way the
// frame itself is the same tick.

#include <functional>

namespace frontend {

// The tick answers the seconds until it next has work to do, or a negative number when the game
// is over. DriveFrames calls it until then, and then `finished` once. On the desktop it returns
// after `finished`; in the browser it returns at once and the page goes on calling the tick.
void DriveFrames(const std::function<double()>& tick, const std::function<void()>& finished);

}  // namespace frontend
