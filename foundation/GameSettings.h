#pragma once
// The game's settings as the app starts with them: the defaults shipped in
// resources/settings.json, then a user file over them (--settings FILE), key by key.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/settings.h"

// The shipped defaults.
std::filesystem::path ShippedSettingsFile();

// Merges the shipped defaults, then `userFile` when given. False when a file cannot be read
// or is not a JSON object; `error` then names the file and what is wrong with it, and the
// settings keep what was merged before that file.
bool LoadGameSettings(engine::Settings& settings, const std::optional<std::filesystem::path>& userFile = std::nullopt,
                      std::string* error = nullptr);
