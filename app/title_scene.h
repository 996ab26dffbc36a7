#pragma once
// The title screen shown while the slot machine is being built: the camera and one canvas
// with the game's name and a line saying what is coming.

#include "engine/engine.h"

namespace app {

void BuildTitleScene(engine::Engine& engine);

}  // namespace app
