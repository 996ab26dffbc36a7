/*
 * Loads the console's settings by starting from the defaults and overwriting them key by key. A
 * value is stored only after its type and range have been checked. The first bad key ends the load
 * with an error naming it, so a caller never receives half-applied settings.
 */
#include "backend/operator/operator_settings.h"

#include <nlohmann/json.hpp>

#include "backend/crypto.h"

namespace backend::operator_console {

namespace {

Error WrongType(const char* key, const char* what) {
  return InternalError(std::string("The server config's operator.") + key + " must be " + what + ".");
}

}  // namespace

Result<OperatorSettings> LoadOperatorSettings(const std::string& configPath) {
  OperatorSettings settings;
  if (configPath.empty()) return settings;
  auto text = ReadTextFile(configPath);
  if (!text) return text.error();
  // With exceptions turned off, text that does not parse becomes a discarded value; that is not an
  // object, so the defaults are returned.
  nlohmann::json config = nlohmann::json::parse(*text, nullptr, false);
  if (!config.is_object() || !config.contains("operator")) return settings;
  const nlohmann::json& section = config["operator"];
  if (!section.is_object()) return InternalError("The server config's operator must be an object.");
  // Returns nullopt both when the key is absent and when its value was stored, so a returned Error
  // is the only case the callers pass on.
  auto count = [&](const char* key, long long low, long long high, auto&& store) -> std::optional<Error> {
    if (!section.contains(key)) return std::nullopt;
    const auto& value = section[key];
    // The type is tested first because get would throw on a string. A fraction such as 5.0 is
    // refused too, as JSON floats are not integers here.
    if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high) {
      return WrongType(key, ("a whole number from " + std::to_string(low) + " to " + std::to_string(high)).c_str());
    }
    store(value.get<long long>());
    return std::nullopt;
  };
  if (auto error = count("lockoutAfterFailedLogins", 1, 1000,
                         [&](long long v) { settings.lockoutAfterFailedLogins = static_cast<int>(v); }))
    return *error;
  // The upper limit is one week, 604800 seconds; sessionMinutes below has the same limit as 10080
  // minutes.
  if (auto error =
          count("lockoutSeconds", 1, 7 * 24 * 3600, [&](long long v) { settings.lockout = std::chrono::seconds(v); }))
    return *error;
  if (auto error =
          count("sessionMinutes", 1, 7 * 24 * 60, [&](long long v) { settings.session = std::chrono::minutes(v); }))
    return *error;
  if (section.contains("secureCookie")) {
    if (!section["secureCookie"].is_boolean()) return WrongType("secureCookie", "true or false");
    settings.secureCookie = section["secureCookie"].get<bool>();
  }
  return settings;
}

}  // namespace backend::operator_console
