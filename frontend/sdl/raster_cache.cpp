/*
 * Stores rasterised pictures and their aspect ratios as one file per entry, named by a hash and
 * checked by a header. Load and LoadAspect read at once, while Keep and KeepAspect only queue
 * bytes in memory until Flush writes them. Until the first Flush the names asked for are also
 * collected, and that Flush saves them as a list for Prefetch in a later run. An empty folder path
 * is the off state, which a failed write also brings about.
 */
#include "frontend/sdl/raster_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>

namespace frontend {

namespace {

// The first bytes of an entry; changing this text makes Load and LoadAspect ignore entries written
// before.
constexpr std::string_view kMagic = "BERRIMAX-RASTER-1";
constexpr const char* kFirstFrameList = "first-frame.list";

// An entry's file name as the cache makes them: 16 hex digits and the kind. Anything else in
// the list (a damaged or planted line) is not touched.
bool IsEntryName(const std::string& name) {
  const auto dot = name.find('.');
  // A name without a dot gives npos and fails here too. With 16 hex digits and an exact ending, no
  // accepted name can contain a slash and lead out of the folder.
  if (dot != 16 || (name.substr(dot) != ".raster" && name.substr(dot) != ".aspect")) return false;
  return std::all_of(name.begin(), name.begin() + 16,
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

class Hash {
 public:
  // Takes the bytes in order, so the order of Add calls is part of the result; the multiplication
  // wraps at 64 bits by design of the hash.
  Hash& Add(std::string_view bytes) {
    for (const char c : bytes) value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return *this;
  }
  // Hashes the value's bytes as they lie in memory, so a type with padding would give unsteady
  // results. A string_view also fits this template, but the plain overload above wins, so its
  // characters are hashed and not its pointer.
  template <typename T>
  requires std::is_trivially_copyable_v<T> Hash& Add(const T& plain) {
    return Add(std::string_view(reinterpret_cast<const char*>(&plain), sizeof plain));
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325ull;
};

template <typename T>
void Append(std::string& out, const T& plain) {
  out.append(reinterpret_cast<const char*>(&plain), sizeof plain);
}

// Reads a plain value at `at` and moves past it; false when the bytes run out.
template <typename T>
bool Take(const std::string& in, std::size_t& at, T* plain) {
  // `at` must not exceed the size, or the unsigned subtraction would wrap; callers start it after
  // a header already found in the bytes.
  if (in.size() - at < sizeof(T)) return false;
  std::memcpy(plain, in.data() + at, sizeof(T));
  at += sizeof(T);
  return true;
}

// The whole file in one read (a raster is up to 16 MiB: no character-by-character copying).
std::optional<std::string> ReadAll(const std::filesystem::path& file) {
  // Opened at the end, so tellg gives the size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the last digit backwards and keeps the leading zeros: 0x1F becomes
  // "000000000000001f". IsEntryName depends on this fixed length.
  for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return out;
}

}  // namespace

std::uint64_t ContentHash(std::string_view bytes) { return Hash().Add(bytes).value(); }

std::filesystem::path RasterCache::FileOf(std::uint64_t contentHash, const RasterKey* key) const {
  Hash h;
  // The version is part of the name, so another rasteriser looks for different files. A null key
  // means the aspect entry, which does not depend on a size or tint.
  h.Add(contentHash).Add(std::string_view(version_));
  if (!key) return dir_ / (Hex(h.value()) + ".aspect");
  h.Add(key->width).Add(key->height).Add(key->grey);
  return dir_ / (Hex(h.value()) + ".raster");
}

// What every entry starts with: the format, its kind, the file and the rasteriser it is for.
std::string RasterCache::Header(char kind, std::uint64_t contentHash) const {
  std::string out(kMagic);
  out += kind;
  Append(out, contentHash);
  // The length goes before the version text, so where the version ends is never in doubt.
  Append(out, static_cast<std::uint32_t>(version_.size()));
  out += version_;
  return out;
}

std::optional<Raster> RasterCache::Load(const RasterKey& key) {
  if (!enabled()) return std::nullopt;
  const std::filesystem::path file = FileOf(key.contentHash, &key);
  // Noted before the read, so an entry that is missing now is listed too and can be prefetched
  // next time if it has been written by then.
  if (!flushed_) firstFrame_.push_back(file.filename().string());
  const std::optional<std::string> bytes = ReadAll(file);
  const std::string header = Header('R', key.contentHash);
  // Checks the full hash and version even though the name was made from them, because two keys
  // could share a name. A file shorter than the header compares unequal.
  if (!bytes || bytes->compare(0, header.size(), header) != 0) return std::nullopt;
  std::size_t at = header.size();
  Raster raster;
  std::uint8_t grey = 0, opaque = 0;
  if (!Take(*bytes, at, &raster.width) || !Take(*bytes, at, &raster.height) || !Take(*bytes, at, &grey) ||
      !Take(*bytes, at, &opaque))
    return std::nullopt;
  // From here the sizes are those the caller asked for, so a damaged file cannot dictate how much
  // is allocated. For 64 by 32, count is 2048 and exactly 8192 bytes must remain.
  if (raster.width != key.width || raster.height != key.height || (grey != 0) != key.grey) return std::nullopt;
  const std::size_t count = static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height);
  if (bytes->size() - at != count * sizeof(std::uint32_t)) return std::nullopt;  // cut short, or too long
  raster.opaque = opaque != 0;
  raster.pixels.resize(count);
  std::memcpy(raster.pixels.data(), bytes->data() + at, count * sizeof(std::uint32_t));
  return raster;
}

std::optional<float> RasterCache::LoadAspect(std::uint64_t contentHash) {
  if (!enabled()) return std::nullopt;
  const std::filesystem::path file = FileOf(contentHash, nullptr);
  if (!flushed_) firstFrame_.push_back(file.filename().string());
  const std::optional<std::string> bytes = ReadAll(file);
  const std::string header = Header('A', contentHash);
  // The exact size is checked here, so the Take below cannot run short and its result is not
  // needed.
  if (!bytes || bytes->size() != header.size() + sizeof(float) || bytes->compare(0, header.size(), header) != 0)
    return std::nullopt;
  std::size_t at = header.size();
  float aspect = 0;
  Take(*bytes, at, &aspect);
  // Written as a negation so that NaN is refused along with zero and negative ratios.
  if (!(aspect > 0)) return std::nullopt;
  return aspect;
}

// Copies the pixels, so the caller may change or drop the raster afterwards. Its size must equal
// the key's, or Load will ignore the entry.
void RasterCache::Keep(const RasterKey& key, const Raster& raster) {
  if (!enabled()) return;
  std::string bytes = Header('R', key.contentHash);
  Append(bytes, raster.width);
  Append(bytes, raster.height);
  Append(bytes, static_cast<std::uint8_t>(key.grey));
  Append(bytes, static_cast<std::uint8_t>(raster.opaque));
  bytes.append(reinterpret_cast<const char*>(raster.pixels.data()), raster.pixels.size() * sizeof(std::uint32_t));
  queued_.push_back({FileOf(key.contentHash, &key), std::move(bytes)});
}

void RasterCache::KeepAspect(std::uint64_t contentHash, float aspect) {
  if (!enabled()) return;
  std::string bytes = Header('A', contentHash);
  Append(bytes, aspect);
  queued_.push_back({FileOf(contentHash, nullptr), std::move(bytes)});
}

void RasterCache::Flush(engine::Log& log) {
  // Runs once. The list is queued behind the entries, so it is written after them, and setting the
  // flag stops further names from being collected.
  if (!flushed_ && enabled()) {
    flushed_ = true;
    std::string names;
    for (const std::string& name : firstFrame_) names += name + "\n";
    firstFrame_.clear();
    queued_.push_back({dir_ / kFirstFrameList, std::move(names)});
  }
  if (queued_.empty()) return;
  std::error_code ec;
  // The error is not looked at here: if the folder is missing, opening the first file fails and is
  // handled below.
  std::filesystem::create_directories(dir_, ec);
  for (const Queued& entry : queued_) {
    // Written beside, then renamed over: another game starting at the same time reads either
    // the old entry or the new one, never half of one.
    std::filesystem::path temporary = entry.file;
    // The process id keeps two running games from writing into the same temporary file.
    temporary += ".tmp" + std::to_string(::getpid());
    bool written = false;
    {
      // The inner scope closes the file before it is renamed.
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      written = out && out.write(entry.bytes.data(), static_cast<std::streamsize>(entry.bytes.size())) && out.flush();
    }
    ec.clear();
    if (written) std::filesystem::rename(temporary, entry.file, ec);
    // The first failure ends the loop and drops the rest of the queue. Clearing the folder makes
    // enabled() false, so later loads and keeps return at once; the log line has to come before
    // that.
    if (!written || ec) {
      std::filesystem::remove(temporary, ec);
      log.Info("art is not kept between runs: cannot write " + dir_.string());
      dir_.clear();
      break;
    }
  }
  queued_.clear();
}

// Static, so it can run before a RasterCache exists. A missing list reads as empty, and listed
// entries that cannot be opened are skipped.
void RasterCache::Prefetch(const std::filesystem::path& dir) {
  if (dir.empty()) return;
  std::ifstream list(dir / kFirstFrameList);
  std::string name;
  while (std::getline(list, name)) {
    if (!IsEntryName(name)) continue;
    const int fd = ::open((dir / name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);  // read ahead in the background
    ::close(fd);
  }
}

}  // namespace frontend
