#pragma once
// The game's settings: defaults shipped in resources/settings.json, overridden key by key by a
// user file or --settings FILE. Keys are dotted paths into the JSON ("store.androidLink").

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace engine {

class Settings {
 public:
  // A settings file is a regular file of at most this size, nested at most this deep.
  static constexpr std::size_t kMaxFileBytes = 1u << 20;
  static constexpr int kMaxDepth = 32;

  // Reads a settings file: a JSON object, within the bounds above. False with `error` set
  // ("settings file PATH is a directory, not a regular file") when it is anything else.
  static bool ReadFile(const std::filesystem::path& file, nlohmann::json* values, std::string* error);
  // Reads a file as above and merges it over the current values; nested objects merge key by key.
  bool MergeFile(const std::filesystem::path& file, std::string* error = nullptr);
  void Merge(const nlohmann::json& values);

  // The value under the key as a T, else `fallback`: also when the value is of another kind,
  // or a number that T cannot hold (1e20 or 2.5 for an int).
  template <typename T>
  T Get(const std::string& dottedKey, T fallback) const {
    const nlohmann::json* node = Lookup(dottedKey);
    if (!node) return fallback;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      return WholeNumber(*node, fallback);
    } else {
      try {
        return node->get<T>();
      } catch (const nlohmann::json::exception&) {
        return fallback;
      }
    }
  }
  bool Has(const std::string& dottedKey) const { return Lookup(dottedKey) != nullptr; }
  void Set(const std::string& dottedKey, nlohmann::json value);
  void Erase(const std::string& dottedKey);
  const nlohmann::json& values() const { return values_; }

 private:
  template <typename T>
  static T WholeNumber(const nlohmann::json& node, T fallback) {
    using limits = std::numeric_limits<T>;
    if (node.is_number_unsigned()) {
      const auto n = node.get<std::uint64_t>();
      return n <= static_cast<std::uint64_t>(limits::max()) ? static_cast<T>(n) : fallback;
    }
    std::int64_t n = 0;
    if (node.is_number_integer()) {
      n = node.get<std::int64_t>();
    } else if (node.is_number_float()) {
      // 7.0 is a whole number; beyond 2^53 a double no longer says which one.
      const double d = node.get<double>();
      if (!(std::fabs(d) < 9007199254740992.0) || d != std::trunc(d)) return fallback;
      n = static_cast<std::int64_t>(d);
    } else {
      return fallback;
    }
    if constexpr (std::is_signed_v<T>) {
      return n >= limits::min() && n <= limits::max() ? static_cast<T>(n) : fallback;
    } else {
      return n >= 0 && static_cast<std::uint64_t>(n) <= limits::max() ? static_cast<T>(n) : fallback;
    }
  }

  const nlohmann::json* Lookup(const std::string& dottedKey) const;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
