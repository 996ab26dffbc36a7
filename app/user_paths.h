#pragma once
// Where the game keeps a user's files, after the XDG base directories: data in
// $XDG_DATA_HOME/berrimax (else ~/.local/share/berrimax), the user's settings in
// $XDG_CONFIG_HOME/berrimax/settings.json (else ~/.config/berrimax/settings.json). A relative
// XDG value is ignored, as the XDG rules say. Rasterised art is kept in $XDG_CACHE_HOME/berrimax
// (else ~/.cache/berrimax).

#include <filesystem>
#include <functional>
#include <optional>

namespace app {

// Reads an environment variable; null when unset. Tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;
EnvLookup ProcessEnvironment();

// Nullopt when neither the XDG variable nor HOME gives a place.
std::optional<std::filesystem::path> DefaultDataDir(const EnvLookup& env);
std::optional<std::filesystem::path> UserSettingsFile(const EnvLookup& env);
std::optional<std::filesystem::path> CacheDir(const EnvLookup& env);

}  // namespace app
