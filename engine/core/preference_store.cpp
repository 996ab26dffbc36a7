#include "engine/core/preference_store.h"

#include "engine/core/log.h"

// FIXME: file persistence lands with the store's own change; until then it lives in memory.

namespace engine {

void PreferenceStore::Open(const std::filesystem::path& file, Log& log) {
  file_ = file;
  log_ = &log;
  Load();
}

void PreferenceStore::Load() { entries_.clear(); }

void PreferenceStore::SetInt(const std::string& key, int value) {
  entries_[key] = value;
  dirty_ = true;
}
void PreferenceStore::SetFloat(const std::string& key, float value) {
  entries_[key] = value;
  dirty_ = true;
}
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  entries_[key] = value;
  dirty_ = true;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}
float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return defaultValue;
}
std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}
bool PreferenceStore::HasKey(const std::string& key) const { return entries_.contains(key); }
void PreferenceStore::DeleteKey(const std::string& key) {
  if (entries_.erase(key)) dirty_ = true;
}
void PreferenceStore::DeleteAll() {
  entries_.clear();
  dirty_ = true;
}
bool PreferenceStore::Save() {
  dirty_ = false;
  return true;
}

}  // namespace engine
