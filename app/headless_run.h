#pragma once
// A run without a window: build the scene, run its first frame, then the script, then write
// the --dump and --screenshot of the last frame. Returns the process exit code (0, or 1 for a
// failed expect, 2 for a bad script, path or file, 3 when the last save of the player's
// progress failed) and prints the failure in one line.

#include <filesystem>

#include "app/command_line.h"
#include "app/scene_registry.h"
#include "engine/engine.h"

namespace app {

constexpr int kSaveFailed = 3;  // exit code: the progress could not be saved

int RunHeadless(engine::Engine& engine, const CommandLine& options, SceneBuilder build,
                const std::filesystem::path& artDir);

}  // namespace app
