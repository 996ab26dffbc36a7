/*
 * Builds the game's start-up settings in layers, then drops the values that break a rule.
 * LoadGameSettings merges the shipped file, lays the player's file over it and checks last, so the
 * check judges the values that won. A player's file is first read into a JSON value of its own,
 * which lets the shipped-only keys be cut out before anything reaches the shared settings. A bad
 * value never stops the load; only a failed file merge does.
 */
#include "foundation/GameSettings.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "foundation/SettingRules.h"

namespace {

using nlohmann::json;

// Removes `dottedKey` from a player's `values`, and any value on its way that would replace or
// delete the object holding it ({"prefs": null}, {"prefs": 5}). True when something went.
bool RemoveKey(json& values, const std::string& dottedKey) {
  json* node = &values;
  std::size_t start = 0;
  for (;;) {
    const auto dot = dottedKey.find('.', start);
    const std::string part = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    auto it = node->find(part);
    if (it == node->end()) return false;
    // The last part goes whatever its value is; an earlier part goes when it is not an object.
    // With {"prefs": 5}, the call for prefs.privateKey erases prefs itself, and the later call for
    // prefs.saltKeys finds nothing and returns false.
    if (dot == std::string::npos || !it->is_object()) {
      node->erase(it);
      return true;
    }
    node = &*it;
    start = dot + 1;
  }
}

// A value in an error line: short, whatever the player wrote.
std::string Shown(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

}  // namespace

std::filesystem::path ShippedSettingsFile() { return std::filesystem::path(BERRIMAX_RESOURCES_DIR) / "settings.json"; }

bool MergeShippedSettings(engine::Settings& settings, const std::filesystem::path& file, std::string* error) {
  return settings.MergeFile(file, error);
}

bool MergePlayerSettings(engine::Settings& settings, const std::filesystem::path& file, engine::Log& log,
                         std::string* error) {
  json values;
  if (!engine::Settings::ReadFile(file, &values, error)) return false;
  std::string ignored;
  for (const SettingRule& rule : GameSettingRules())
    if (rule.bShippedOnly && RemoveKey(values, rule.key))
      ignored += (ignored.empty() ? "" : ", ") + std::string(rule.key);
  if (!ignored.empty())
    log.Error("settings file " + file.string() + ": " + ignored +
              " can only come with the game; the values here are ignored");
  settings.Merge(values);
  return true;
}

// A group such as "slot" that is not an object hides every setting in it: said once, removed.
void CheckGroups(engine::Settings& settings, const SettingRule& rule, engine::Log& log) {
  const std::string key = rule.key;
  for (auto dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1)) {
    const std::string group = key.substr(0, dot);
    // An absent group reads as an empty object and passes, so only a value that is really there
    // can be reported.
    const json value = settings.Get<json>(group, json::object());
    if (value.is_object()) continue;
    log.Error("settings: " + group + " must be an object of settings, not " + Shown(value) +
              "; the built-in default is used for every key in it");
    settings.Erase(group);
    // Deeper groups and the key itself went with this group, so the caller finds no value and adds
    // no second error line.
    return;
  }
}

void CheckGameSettings(engine::Settings& settings, engine::Log& log) {
  for (const SettingRule& rule : GameSettingRules()) {
    CheckGroups(settings, rule, log);
    if (!settings.Has(rule.key)) continue;
    const json value = settings.Get<json>(rule.key, nullptr);
    if (Obeys(rule, value)) continue;
    log.Error("settings: " + std::string(rule.key) + " must be " + MustBe(rule) + ", not " + Shown(value) +
              "; the built-in default is used");
    settings.Erase(rule.key);
  }
}

bool LoadGameSettings(engine::Settings& settings, engine::Log& log,
                      const std::optional<std::filesystem::path>& userFile, std::string* error) {
  if (!MergeShippedSettings(settings, ShippedSettingsFile(), error)) return false;
  if (userFile && !MergePlayerSettings(settings, *userFile, log, error)) return false;
  // By now a player's value has replaced the shipped one, so erasing a bad one leads to the
  // built-in default, not back to the shipped value.
  CheckGameSettings(settings, log);
  return true;
}
