#include "engine/core/settings.h"

#include <fstream>

namespace engine {

bool Settings::MergeFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot read settings file " + file.string();
    return false;
  }
  nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    if (error) *error = "settings file " + file.string() + " is not a JSON object";
    return false;
  }
  Merge(parsed);
  return true;
}

void Settings::Merge(const nlohmann::json& values) { values_.merge_patch(values); }

const nlohmann::json* Settings::Lookup(const std::string& dottedKey) const {
  const nlohmann::json* node = &values_;
  std::size_t start = 0;
  while (true) {
    const auto dot = dottedKey.find('.', start);
    const std::string part = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string::npos) return node;
    start = dot + 1;
  }
}

void Settings::Set(const std::string& dottedKey, nlohmann::json value) {
  nlohmann::json* node = &values_;
  std::size_t start = 0;
  while (true) {
    const auto dot = dottedKey.find('.', start);
    const std::string part = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) *node = nlohmann::json::object();
    if (dot == std::string::npos) {
      (*node)[part] = std::move(value);
      return;
    }
    node = &(*node)[part];
    start = dot + 1;
  }
}

}  // namespace engine
