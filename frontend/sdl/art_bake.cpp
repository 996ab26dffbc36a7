/*
 * Fills a raster folder with the SVGs of an art tree that have no raster there yet. The content
 * hashes already present are read once, before the walk, from the heads of the raster files; the
 * walk then hashes each SVG's bytes and skips a match. What remains is opened, sized from its
 * aspect, rasterised, kept in the cache and flushed picture by picture. The rasteriser's version
 * goes to its own file last, so a run that stops at an SVG that cannot be opened does not write
 * it.
 */
#include "frontend/sdl/art_bake.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "frontend/sdl/raster_cache.h"
#include "frontend/sdl/svg_rasteriser.h"

namespace frontend {

namespace {

// The content hashes of the SVGs that already have a raster in the folder.
std::set<std::uint64_t> BakedHashes(const std::filesystem::path& dir) {
  constexpr std::string_view kMagic = "BERRIMAX-RASTER-1";
  std::set<std::uint64_t> hashes;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".raster") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The head is the magic, one byte that is skipped unchecked, then the hash in the machine's
    // own byte order: 17 + 1 + 8 = 26 bytes. A shorter file fails the read and counts as not
    // baked.
    std::string head(kMagic.size() + 1 + sizeof(std::uint64_t), '\0');
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size())) || head.compare(0, kMagic.size(), kMagic) != 0)
      continue;
    std::uint64_t hash = 0;
    std::memcpy(&hash, head.data() + kMagic.size() + 1, sizeof hash);
    hashes.insert(hash);
  }
  return hashes;
}

}  // namespace

bool BakeEveryArt(const std::filesystem::path& artDir, const std::filesystem::path& bakeDir, engine::Log& log,
                  std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(bakeDir, ec);
  const std::set<std::uint64_t> baked = BakedHashes(bakeDir);
  SvgRasteriser rasteriser(log);
  RasterCache cache(bakeDir, SvgRasteriser::Version());
  int added = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(artDir, ec)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::uint64_t hash = ContentHash(bytes);
    if (baked.contains(hash)) continue;
    std::string why;
    RsvgHandle* handle = rasteriser.Open(entry.path(), &why);
    if (!handle) {
      *error = "cannot bake " + entry.path().string() + ": " + why;
      return false;
    }
    const float aspect = rasteriser.Aspect(handle);
    const float side = static_cast<float>(kBakedLongestSide);
    // The longer side gets the full size and the other follows the aspect, width over height: 2
    // gives 256 x 128, 0.5 gives 128 x 256. The floor of 1 keeps a very thin picture, whose short
    // side would round to 0, drawable.
    const int width = std::max(1, static_cast<int>(std::lround(aspect >= 1 ? side : side * aspect)));
    const int height = std::max(1, static_cast<int>(std::lround(aspect >= 1 ? side / aspect : side)));
    cache.KeepAspect(hash, aspect);
    cache.Keep({hash, width, height, false}, rasteriser.Rasterise(handle, width, height, false));
    cache.Flush(log);
    ++added;
  }
  std::ofstream version(bakeDir / kBakedRasteriserFile, std::ios::binary | std::ios::trunc);
  if (!(version << SvgRasteriser::Version())) {
    *error = "cannot write " + (bakeDir / kBakedRasteriserFile).string();
    return false;
  }
  log.Info("baked art: " + std::to_string(added) + " pictures no screen drew, at their own size");
  return true;
}

}  // namespace frontend
