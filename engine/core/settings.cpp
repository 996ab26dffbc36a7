/*
 * Holds all settings in one JSON tree, which files are merged into and dotted keys address. A file
 * must pass the size, depth and object checks before it reaches the tree. Lookup, Erase and Set
 * walk the key part by part, and differ in what they do when a part is missing.
 */
#include "engine/core/settings.h"

#include "engine/core/bounded_json.h"
#include "engine/core/regular_file.h"

namespace engine {

bool Settings::ReadFile(const std::filesystem::path& file, nlohmann::json* values, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "settings file " + file.string() + " " + why;
    return false;
  };
  const RegularFileRead read = ReadRegularFile(file, kMaxFileBytes);
  if (read.status == RegularFileRead::Status::kMissing) return fail("does not exist");
  if (!read.ok()) return fail(read.error);
  BoundedJson parsed = ParseBounded(read.text, kMaxDepth, kMaxFileBytes);
  if (!parsed.ok()) return fail(parsed.error);
  if (!parsed.value.is_object()) return fail("is not a JSON object");
  *values = std::move(parsed.value);
  return true;
}

bool Settings::MergeFile(const std::filesystem::path& file, std::string* error) {
  nlohmann::json values;
  // Reading into a local first leaves the current values untouched when the file is bad.
  if (!ReadFile(file, &values, error)) return false;
  Merge(values);
  return true;
}

// Merge patch rules apply: a null removes its key, and an array replaces the old one whole.
void Settings::Merge(const nlohmann::json& values) { values_.merge_patch(values); }

const nlohmann::json* Settings::Lookup(const std::string& dottedKey) const {
  const nlohmann::json* node = &values_;
  std::size_t start = 0;
  while (true) {
    const auto dot = dottedKey.find('.', start);
    // For "store.androidLink" the dot is at 5, giving "store"; the next round starts at 6 and
    // takes the rest.
    const std::string part = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string::npos) return node;
    start = dot + 1;
  }
}

void Settings::Erase(const std::string& dottedKey) {
  nlohmann::json* node = &values_;
  std::size_t start = 0;
  while (node->is_object()) {
    const auto dot = dottedKey.find('.', start);
    const std::string part = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    auto it = node->find(part);
    if (it == node->end()) return;
    // Only the last part is removed; a parent left empty stays.
    if (dot == std::string::npos) {
      node->erase(it);
      return;
    }
    node = &*it;
    start = dot + 1;
  }
}

void Settings::Set(const std::string& dottedKey, nlohmann::json value) {
  nlohmann::json* node = &values_;
  std::size_t start = 0;
  while (true) {
    const auto dot = dottedKey.find('.', start);
    const std::string part = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // A plain value in the way is lost: setting "a.b" to 1 over {"a": 5} gives {"a": {"b": 1}}.
    if (!node->is_object()) *node = nlohmann::json::object();
    if (dot == std::string::npos) {
      (*node)[part] = std::move(value);
      return;
    }
    // A missing part is inserted as null, which the next round turns into an object.
    node = &(*node)[part];
    start = dot + 1;
  }
}

}  // namespace engine
