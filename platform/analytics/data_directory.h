#pragma once
// Where the service stand-ins keep their own files: the "dataDir" setting when it is set,
// else the folder of the preference file (the app opens it in the player's data directory).
// Empty when the game runs without files (a test's in-memory store): then nothing is written.
// Main thread: it reads the engine's settings and preference store.

#include <filesystem>

namespace engine {
class Engine;
}

namespace platform {

std::filesystem::path DataDirectory(engine::Engine& engine);

}  // namespace platform
