#pragma once
// The game's settings as the app starts with them: the defaults shipped in
// resources/settings.json, then the player's files over them (the user file, --settings FILE),
// key by key, then every value checked against its rule (SettingRules.h).

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings.h"

// The shipped defaults.
std::filesystem::path ShippedSettingsFile();

// Merges a settings file the game ships: every key in it counts. False when the file cannot
// be read or is not a JSON object; `error` then names the file once and what is wrong with it,
// and the settings keep what was merged before.
bool MergeShippedSettings(engine::Settings& settings, const std::filesystem::path& file, std::string* error);
// Merges a player's file the same way, except that the keys only the game's own file may set
// (the integrity keys of the preference store) are left out, with one error line.
bool MergePlayerSettings(engine::Settings& settings, const std::filesystem::path& file, engine::Log& log,
                         std::string* error);
// Checks every setting the game reads against its rule: a bad value gives one error line
// naming the key and what it must be, and is removed, so the game's built-in default is used.
void CheckGameSettings(engine::Settings& settings, engine::Log& log);

// The shipped defaults, then `userFile` as a player's file, then the check. False as for the
// merges above.
bool LoadGameSettings(engine::Settings& settings, engine::Log& log,
                      const std::optional<std::filesystem::path>& userFile = std::nullopt,
                      std::string* error = nullptr);
