#include "foundation/GameSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

bool MergeSettingsFile(engine::Settings& settings, const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "settings file " + file.string() + ": " + why;
    return false;
  };
  std::ifstream in(file);
  if (!in) return fail("cannot be read");
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    return fail(std::string("is not valid JSON (") + e.what() + ")");
  }
  if (!parsed.is_object()) return fail("is not a JSON object");
  settings.Merge(parsed);
  return true;
}

}  // namespace

std::filesystem::path ShippedSettingsFile() { return std::filesystem::path(BERRIMAX_RESOURCES_DIR) / "settings.json"; }

bool LoadGameSettings(engine::Settings& settings, const std::optional<std::filesystem::path>& userFile,
                      std::string* error) {
  if (!MergeSettingsFile(settings, ShippedSettingsFile(), error)) return false;
  return !userFile || MergeSettingsFile(settings, *userFile, error);
}
