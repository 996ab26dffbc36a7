#pragma once
// Prepares an engine for a run from the command line: settings (the shipped defaults, then
// the user's file when there is one, then --settings), the preference file in the data
// directory, the random seed, and what a headless run needs (no real links, waiting for
// service threads, the screen size).

#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/user_paths.h"
#include "engine/engine.h"

namespace app {

struct GameFolders {
  std::filesystem::path resources;  // shipped data: settings.json, art/, texts
  EnvLookup env;
};

// False with a one-line `error` when a settings file is bad or the data directory unusable.
bool SetUpEngine(engine::Engine& engine, const CommandLine& options, const GameFolders& folders, std::string* error);

// The game's services outlive the engine they were made for, and their threads answer through
// its dispatcher: let go of them (the back-end client ends its session's threads, the sign-in
// its event threads) before that engine goes, so that a later engine in the same process
// makes its own.
void ReleaseServices();

}  // namespace app
