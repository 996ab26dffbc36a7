#pragma once
// The key-value preference store: integer, float and string entries kept in one file in the
// data directory, prefs.json. The file is one JSON object from entry name to its value:
//
//   {
//     "betting": {"int": 8},
//     "volume": {"float": 0.75},
//     "nickname": {"string": "Zoë"}
//   }
//
// - Floats read back bit for bit: the file holds the shortest decimal that gives the same
//   float, or the float's exact value where that decimal would not. NaN and the infinities,
//   which JSON cannot hold as numbers, are written {"float": "nan"}, "inf" and "-inf".
// - Text is UTF-8; a byte that is not valid UTF-8 in a name or a string is written as U+FFFD.
// - Loaded by Open. A missing file is a fresh install: the store starts empty, nothing logged.
// - A file that cannot be read, is not a regular file (a directory, a FIFO, a device), is over
//   8 MiB, is not JSON, nests deeper than 32 levels or is not one object is moved aside and kept as
//   prefs.json.corrupt-<unix seconds> (a suffix -2, -3... when that name is taken), the store
//   starts empty and one error line names both paths. When it cannot be moved, it stays in
//   place and no save replaces it until a later save has moved it aside.
// - An entry of an unknown shape inside a good file ({"bool": true}, {"int": 1.5}, 7...) reads
//   as missing but is kept as it is and written back on save, so a file from a newer game
//   loses nothing; setting or deleting that name replaces it. One error line lists them.
// - Save writes only when an entry changed (setting the value an entry already holds changes
//   nothing), and atomically: a temporary file beside it (prefs.json.tmp), written, fsynced, renamed
//   over it, then the directory fsynced, so a crash at any moment leaves the old or the new
//   complete file. The file is readable by its owner only (0600); a missing data directory is
//   created (0700). A failed save keeps every entry in memory and the store dirty, so the next
//   save retries; it logs one error line, and repeats of the same failure stay quiet.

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
  // Why the last save failed, in a few words ("No space left on device"); empty while the
  // last save worked (or none was needed). The game tells the player from this.
  const std::string& saveFailure() const { return saveFailure_; }
  // Writes the file now when something changed; false (logged) when the write failed.
  bool Save();

  const std::map<std::string, Value>& entries() const { return entries_; }
  // Entries of the file whose shape this store does not know: name to their JSON text, kept
  // as they are and written back on save (see above).
  const std::map<std::string, std::string>& unknownEntries() const { return unknown_; }

 private:
  void Load();
  void Put(const std::string& key, Value value);
  void MoveAsideUnreadable(const std::string& reason);
  bool MovePendingAside();
  std::string Serialize() const;
  bool WriteFile();
  bool SaveFailed(const std::string& why);

  std::filesystem::path file_;
  Log* log_ = nullptr;
  std::map<std::string, Value> entries_;
  std::map<std::string, std::string> unknown_;  // name to JSON text
  bool dirty_ = false;
  bool unreadableInPlace_ = false;  // an unreadable file we could not move aside yet
  std::string lastSaveError_;       // the failure already logged, until a save works again
  std::string saveFailure_;         // its reason alone
};

}  // namespace engine
