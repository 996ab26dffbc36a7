#pragma once
// The game's settings: defaults shipped in resources/settings.json, overridden key by key by a
// user file or --settings FILE. Keys are dotted paths into the JSON ("store.androidLink").

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Settings {
 public:
  // Merges a JSON object file over the current values; false (with `error` set) when the
  // file cannot be read or is not a JSON object. Nested objects merge key by key.
  bool MergeFile(const std::filesystem::path& file, std::string* error = nullptr);
  void Merge(const nlohmann::json& values);

  template <typename T>
  T Get(const std::string& dottedKey, T fallback) const {
    const nlohmann::json* node = Lookup(dottedKey);
    if (!node) return fallback;
    try {
      return node->get<T>();
    } catch (const nlohmann::json::exception&) {
      return fallback;
    }
  }
  bool Has(const std::string& dottedKey) const { return Lookup(dottedKey) != nullptr; }
  void Set(const std::string& dottedKey, nlohmann::json value);
  const nlohmann::json& values() const { return values_; }

 private:
  const nlohmann::json* Lookup(const std::string& dottedKey) const;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
