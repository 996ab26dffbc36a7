#include "engine/core/preference_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/bounded_json.h"
#include "engine/core/compat/bit_cast.h"
#include "engine/core/compat/float_chars.h"
#include "engine/core/compat/rename_no_replace.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Far above what the game stores (a few dozen entries of depth 2), far below what could hurt.
constexpr std::size_t kMaxFileBytes = 8u << 20;
constexpr int kMaxDepth = 32;

// ---- Entries <-> JSON ----

json FloatJson(float x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  const std::string text = compat::ShortestText(x);
  double shortest = 0;
  compat::ReadNumber(text.data(), text.data() + text.size(), shortest);
  // The file is read back through a double, and for a few floats (7.038531e-26 is one) the
  // shortest decimal rounds twice to the float next door; their exact value is written instead.
  if (compat::BitCast<std::uint32_t>(static_cast<float>(shortest)) == compat::BitCast<std::uint32_t>(x))
    return shortest;
  return static_cast<double>(x);
}

json EntryJson(const PreferenceStore::Value& value) {
  if (auto* i = std::get_if<int>(&value)) return {{"int", *i}};
  if (auto* f = std::get_if<float>(&value)) return {{"float", FloatJson(*f)}};
  return {{"string", std::get<std::string>(value)}};
}

bool ParseInt(const json& x, PreferenceStore::Value& out) {
  if (x.is_number_unsigned()) {
    if (x.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return false;
  } else if (x.is_number_integer()) {
    const auto n = x.get<std::int64_t>();
    if (n < INT_MIN || n > INT_MAX) return false;
  } else {
    return false;  // 1.5 or "7" is not an int entry
  }
  out = x.get<int>();
  return true;
}

bool ParseFloat(const json& x, PreferenceStore::Value& out) {
  if (x.is_string()) {
    const auto& word = x.get_ref<const std::string&>();
    using limits = std::numeric_limits<float>;
    if (word == "nan")
      out = limits::quiet_NaN();
    else if (word == "inf")
      out = limits::infinity();
    else if (word == "-inf")
      out = -limits::infinity();
    else
      return false;
    return true;
  }
  if (!x.is_number()) return false;
  const double d = x.get<double>();
  const float f = static_cast<float>(d);
  if (std::isinf(f)) return false;  // a hand-written 1e300 does not fit a float
  out = f;
  return true;
}

// True for {"int": n}, {"float": x} or {"string": s}, with `out` set to the value.
bool ParseEntry(const json& entry, PreferenceStore::Value& out) {
  if (!entry.is_object() || entry.size() != 1) return false;
  const std::string& kind = entry.begin().key();
  const json& x = entry.begin().value();
  if (kind == "int") return ParseInt(x, out);
  if (kind == "float") return ParseFloat(x, out);
  if (kind == "string" && x.is_string()) {
    out = x.get<std::string>();
    return true;
  }
  return false;
}

bool SameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
  if (a.index() != b.index()) return false;
  // Bit for bit, so that -0 replaces 0 and NaN does not count as a change forever.
  if (auto* f = std::get_if<float>(&a))
    return compat::BitCast<std::uint32_t>(*f) == compat::BitCast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// ---- Files ----

// Renames without replacing an existing `to`; false with errno set (EEXIST when taken).
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (compat::RenameNoReplace(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EINVAL) return false;
  // A file system without RENAME_NOREPLACE: check first; the data directory has one user.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves `file` to file.corrupt-<unix seconds>, or -<seconds>-2, -3... when that is taken.
// 0, or the errno of the failure.
int MoveAside(const fs::path& file, fs::path& kept) {
  const std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  for (int n = 1; n <= 1000; ++n) {
    kept = n == 1 ? base : base + "-" + std::to_string(n);
    if (RenameNoReplace(file, kept)) return 0;
    if (errno != EEXIST) break;
  }
  return errno;
}

}  // namespace

// ---- Loading ----

void PreferenceStore::Open(const std::filesystem::path& file, Log& log) {
  file_ = file;
  log_ = &log;
  entries_.clear();
  unknown_.clear();
  dirty_ = false;
  unreadableInPlace_ = false;
  lastSaveError_.clear();
  saveFailure_.clear();
  if (!file_.empty()) Load();
}

void PreferenceStore::Load() {
  const RegularFileRead read = ReadRegularFile(file_, kMaxFileBytes);
  if (read.status == RegularFileRead::Status::kMissing) return;  // a fresh install
  if (!read.ok()) return MoveAsideUnreadable(read.error);
  BoundedJson parsed = ParseBounded(read.text, kMaxDepth, kMaxFileBytes);
  if (!parsed.ok()) return MoveAsideUnreadable(parsed.error);
  const json& doc = parsed.value;
  if (!doc.is_object()) return MoveAsideUnreadable("not a JSON object");

  std::string unknownNames;
  for (const auto& [key, entry] : doc.items()) {
    Value value;
    if (ParseEntry(entry, value)) {
      entries_[key] = std::move(value);
      continue;
    }
    unknown_[key] = entry.dump();
    unknownNames += (unknownNames.empty() ? "" : ", ") + key;
  }
  if (!unknown_.empty())
    log_->Error("prefs: entries of unknown shape in " + file_.string() + " read as missing and are kept as they are (" +
                std::to_string(unknown_.size()) + "): " + unknownNames);
}

void PreferenceStore::MoveAsideUnreadable(const std::string& reason) {
  fs::path kept;
  const int error = MoveAside(file_, kept);
  const std::string what = "prefs: could not load " + file_.string() + " (" + reason + "); ";
  if (error == 0) {
    log_->Error(what + "moved it aside to " + kept.string() + " and started empty");
    return;
  }
  // Left in place, it must not be replaced by the next save: Save moves it aside first.
  unreadableInPlace_ = true;
  log_->Error(what + "could not move it aside to " + kept.string() + " (" + std::strerror(error) +
              "), so it stays in place and is not overwritten; started empty");
}

bool PreferenceStore::MovePendingAside() {
  fs::path kept;
  const int error = MoveAside(file_, kept);
  if (error != 0 && error != ENOENT)  // gone meanwhile: nothing left to keep
    return SaveFailed("the unreadable file cannot be moved aside to " + kept.string() + ": " + std::strerror(error));
  if (error == 0) log_->Info("prefs: moved the unreadable " + file_.string() + " aside to " + kept.string());
  unreadableInPlace_ = false;
  return true;
}

// ---- Entries ----

void PreferenceStore::Put(const std::string& key, Value value) {
  if (unknown_.erase(key)) dirty_ = true;
  auto it = entries_.find(key);
  if (it != entries_.end() && SameValue(it->second, value)) return;
  entries_[key] = std::move(value);
  dirty_ = true;
}

void PreferenceStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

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
  if (entries_.erase(key) + unknown_.erase(key)) dirty_ = true;
}
void PreferenceStore::DeleteAll() {
  if (entries_.empty() && unknown_.empty()) return;
  entries_.clear();
  unknown_.clear();
  dirty_ = true;
}

// ---- Saving ----

bool PreferenceStore::Save() {
  if (!dirty_) return true;
  if (file_.empty()) {  // memory only
    dirty_ = false;
    return true;
  }
  if (unreadableInPlace_ && !MovePendingAside()) return false;
  if (!WriteFile()) return false;
  dirty_ = false;
  if (!lastSaveError_.empty()) log_->Info("prefs: saved " + file_.string() + " again");
  lastSaveError_.clear();
  saveFailure_.clear();
  return true;
}

std::string PreferenceStore::Serialize() const {
  json doc = json::object();
  for (const auto& [key, text] : unknown_) doc[key] = json::parse(text);
  for (const auto& [key, value] : entries_) doc[key] = EntryJson(value);
  // Invalid UTF-8 would make dump throw; it becomes U+FFFD instead of costing the whole save.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// A temporary file beside the real one, written, fsynced and renamed over it: a crash at any
// moment leaves the old or the new complete file. The temporary name is fixed, so one left
// behind by a crash is replaced by the next save.
bool PreferenceStore::WriteFile() {
  const std::string failure = WriteFileAtomically(file_, Serialize());
  return failure.empty() || SaveFailed(failure);
}

// One error line per failure; the same failure again (the engine retries every frame) is quiet.
bool PreferenceStore::SaveFailed(const std::string& why) {
  const std::string line = "prefs: could not save " + file_.string() + ": " + why;
  if (line != lastSaveError_) log_->Error(line);
  lastSaveError_ = line;
  // "cannot create PATH: No space left on device": the player needs the reason, not the path.
  const auto colon = why.rfind(": ");
  saveFailure_ = colon == std::string::npos ? why : why.substr(colon + 2);
  return false;
}

}  // namespace engine
