#pragma once
// Rasterised art kept on disk between runs, so that a start with the art seen before reads
// pixels instead of parsing and rasterising SVG files. An entry is keyed by the SVG file's
// content hash, the rasteriser's version, the size in pixels and the tint (grey or not); each
// SVG's width-over-height ratio is kept beside, so that a picture can be sized without
// parsing its file. Entries are written in one go after a frame is up (each to a temporary
// file renamed into place, so a reader never sees half of one); an entry that is corrupt,
// short or made for another file or version is ignored, and rewritten once rasterised again.
// The folder is $XDG_CACHE_HOME/berrimax, else ~/.cache/berrimax (see app/user_paths.h); an
// empty folder turns the cache off.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace frontend {

// Straight-alpha ARGB pixels, row after row, ready for a texture.
struct Raster {
  int width = 0, height = 0;
  bool opaque = false;  // every pixel fully opaque
  std::vector<std::uint32_t> pixels;
};

struct RasterKey {
  std::uint64_t contentHash = 0;  // ContentHash of the SVG file
  int width = 0, height = 0;
  bool grey = false;
};

// A 64-bit hash of a file's bytes (FNV-1a).
std::uint64_t ContentHash(std::string_view bytes);

class RasterCache {
 public:
  // `rasteriserVersion`: the rasteriser's version; entries made by another are stale.
  RasterCache(std::filesystem::path dir, std::string rasteriserVersion)
      : dir_(std::move(dir)), version_(std::move(rasteriserVersion)) {}

  bool enabled() const { return !dir_.empty(); }

  std::optional<Raster> Load(const RasterKey& key);
  std::optional<float> LoadAspect(std::uint64_t contentHash);
  // Queues an entry to be written at the next Flush.
  void Keep(const RasterKey& key, const Raster& raster);
  void KeepAspect(std::uint64_t contentHash, float aspect);
  // Writes what was queued. A folder that cannot be written turns the cache off (one log line).
  // The first call also notes which entries the first frame read, for Prefetch.
  void Flush(engine::Log& log);

  // Asks the system to read, in the background, the entries the last run's first frame read,
  // so that a cold start finds them in memory (called while the window opens).
  static void Prefetch(const std::filesystem::path& dir);
  bool pending() const { return !queued_.empty(); }

 private:
  struct Queued {
    std::filesystem::path file;
    std::string bytes;
  };
  std::filesystem::path FileOf(std::uint64_t contentHash, const RasterKey* key) const;
  std::string Header(char kind, std::uint64_t contentHash) const;

  std::filesystem::path dir_;
  std::string version_;
  std::vector<Queued> queued_;
  std::vector<std::string> firstFrame_;  // entry names read or made before the first Flush
  bool flushed_ = false;
};

}  // namespace frontend
