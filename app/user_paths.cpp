/*
 * Derives three per-user paths from environment variables, read through the lookup the caller
 * passes in. BaseDir picks the base directory and each public function appends the game's own
 * part; nothing here touches the disk.
 */
#include "app/user_paths.h"

#include <cstdlib>

namespace app {

namespace {

std::optional<std::filesystem::path> BaseDir(const EnvLookup& env, const char* variable, const char* underHome) {
  // Unset, empty and relative values all fail this test and fall through to HOME, which need only
  // be non-empty.
  if (const char* xdg = env(variable); xdg && *xdg == '/') return std::filesystem::path(xdg);
  if (const char* home = env("HOME"); home && *home) return std::filesystem::path(home) / underHome;
  return std::nullopt;
}

}  // namespace

EnvLookup ProcessEnvironment() {
  return [](const char* name) { return static_cast<const char*>(std::getenv(name)); };
}

std::optional<std::filesystem::path> DefaultDataDir(const EnvLookup& env) {
  auto base = BaseDir(env, "XDG_DATA_HOME", ".local/share");
  if (!base) return std::nullopt;
  return *base / "berrimax";
}

std::optional<std::filesystem::path> UserSettingsFile(const EnvLookup& env) {
  auto base = BaseDir(env, "XDG_CONFIG_HOME", ".config");
  if (!base) return std::nullopt;
  return *base / "berrimax" / "settings.json";
}

std::optional<std::filesystem::path> CacheDir(const EnvLookup& env) {
  auto base = BaseDir(env, "XDG_CACHE_HOME", ".cache");
  if (!base) return std::nullopt;
  return *base / "berrimax";
}

}  // namespace app
