#pragma once
// The key-value preference store: integer, float and string entries in one file in the data
// directory (prefs.json, one JSON object from entry name to {"int": n}, {"float": x} or
// {"string": s}). Loaded when opened; saved atomically (temporary file, flush, rename) by
// Save(), which the engine calls at the end of any frame that changed an entry, and on pause
// and quit. A missing file is a fresh install; a file that cannot be read or parsed is moved
// aside and kept, the store starts empty and one error line goes to the log.

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Log;

class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // Backs the store with `file` and loads it. Without a file the store lives in memory only.
  void Open(const std::filesystem::path& file, Log& log);
  const std::filesystem::path& file() const { return file_; }

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  // An entry of another type, or none, gives the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  bool dirty() const { return dirty_; }
  // Writes the file now when something changed; false (logged) when the write failed.
  bool Save();

  const std::map<std::string, Value>& entries() const { return entries_; }

 private:
  void Load();
  std::filesystem::path file_;
  Log* log_ = nullptr;
  std::map<std::string, Value> entries_;
  bool dirty_ = false;
};

}  // namespace engine
