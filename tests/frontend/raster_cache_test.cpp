// Rasterised art kept between runs: what is read back is what was rasterised, pixel for
// pixel; an entry for other art, another rasteriser, another size or tint is not used; a
// corrupt entry is ignored and rewritten; a cache folder that cannot be written only costs
// the speed.
#if BERRIMAX_HAS_SDL

#include "frontend/sdl/raster_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/sdl/sprite_library.h"
#include "frontend/sdl/svg_rasteriser.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlate =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
    "<rect width='20' height='10' rx='3' fill='#3366cc' fill-opacity='0.75'/></svg>";

// Art and cache live under one temporary folder named after the process id, so test processes
// running side by side do not share entries, and removing root clears both.
class RasterCacheTest : public ::testing::Test {
 protected:
  // Only the art folder is made here. The cache folder is left to the cache itself, which lets a
  // test put something else in its place.
  void SetUp() override {
    fs::create_directories(art);
    std::ofstream(art / "plate.svg") << kPlate;
    log.StartCapture();
  }
  void TearDown() override { fs::remove_all(root); }

  // Rasterises the plate as the game does, keeps it and its shape, and writes them.
  frontend::Raster KeepPlate(frontend::RasterCache& cache, int width, int height, bool grey) {
    frontend::SvgRasteriser rasteriser(log);
    std::string error;
    RsvgHandle* handle = rasteriser.Open(art / "plate.svg", &error);
    EXPECT_NE(handle, nullptr) << error;
    frontend::Raster raster = rasteriser.Rasterise(handle, width, height, grey);
    // The key is the art's hash, the size in pixels and the grey flag; a later Load must repeat
    // all four to find this raster.
    cache.Keep({hash, width, height, grey}, raster);
    cache.KeepAspect(hash, rasteriser.Aspect(handle));
    // Keep and KeepAspect leave their data pending; Flush is what puts it on disk for another
    // cache object to read.
    cache.Flush(log);
    return raster;
  }
  // Lists the kept rasters and shapes, leaving out the first-frame list. The folder must exist by
  // now, since directory_iterator throws on a missing one, so call this after a Flush that
  // succeeded.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() != ".list") files.push_back(entry.path());
    return files;
  }

  fs::path root = fs::temp_directory_path() / ("berrimax_raster_cache_" + std::to_string(::getpid()));
  // Both paths are built from root, so root has to stay declared above them.
  fs::path art = root / "art", dir = root / "cache" / "berrimax";
  // Hashes the same text that SetUp writes to plate.svg, so entries written by SpriteLibrary from
  // that file are found under this hash too.
  std::uint64_t hash = frontend::ContentHash(kPlate);
  engine::Log log;
};

TEST_F(RasterCacheTest, ReadsBackWhatWasRasterisedAndTheArtsShape) {
  frontend::RasterCache cache(dir, frontend::SvgRasteriser::Version());
  const frontend::Raster made = KeepPlate(cache, 40, 20, false);
  EXPECT_FALSE(cache.pending());

  frontend::RasterCache later(dir, frontend::SvgRasteriser::Version());  // the next run
  const auto read = later.Load({hash, 40, 20, false});
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width, 40);
  EXPECT_EQ(read->height, 20);
  EXPECT_EQ(read->opaque, made.opaque);
  EXPECT_EQ(read->pixels, made.pixels);
  ASSERT_TRUE(later.LoadAspect(hash).has_value());
  // The plate is 20 x 10, so its shape is 20 / 10 = 2, whatever size it was rasterised at.
  EXPECT_FLOAT_EQ(*later.LoadAspect(hash), 2.0f);
}

TEST_F(RasterCacheTest, UsesNoEntryMadeForOtherArtSizeTintOrRasteriser) {
  frontend::RasterCache cache(dir, frontend::SvgRasteriser::Version());
  KeepPlate(cache, 40, 20, false);
  EXPECT_TRUE(cache.Load({hash, 40, 20, false}).has_value());
  // From here on each lookup differs from the kept key in a single part, so a hit would show that
  // this part is not compared.
  EXPECT_FALSE(cache.Load({hash + 1, 40, 20, false}).has_value()) << "the art changed";
  EXPECT_FALSE(cache.Load({hash, 41, 20, false}).has_value()) << "another width";
  EXPECT_FALSE(cache.Load({hash, 40, 21, false}).has_value()) << "another height";
  EXPECT_FALSE(cache.Load({hash, 40, 20, true}).has_value()) << "greyed";
  EXPECT_FALSE(cache.LoadAspect(hash + 1).has_value());
  // Same folder and same hash; only the rasteriser's version text differs.
  frontend::RasterCache newer(dir, "librsvg 99.0.0");
  EXPECT_FALSE(newer.Load({hash, 40, 20, false}).has_value()) << "another rasteriser";
  EXPECT_FALSE(newer.LoadAspect(hash).has_value());
}

TEST_F(RasterCacheTest, CorruptEntriesAreIgnoredAndRewritten) {
  frontend::RasterCache cache(dir, frontend::SvgRasteriser::Version());
  const frontend::Raster made = KeepPlate(cache, 40, 20, false);
  ASSERT_EQ(Entries().size(), 2u);  // the raster and the shape
  const struct {
    const char* what;
    std::function<void(const fs::path&)> spoil;
  } cases[] = {
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"too long", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "xx"; }},
      {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
      {"garbage", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << std::string(3300, '\x7f'); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& file : Entries()) c.spoil(file);
    // The cache object asked here is the one that kept the raster, so the answer must come from
    // the spoiled file and not from a copy in memory.
    EXPECT_FALSE(cache.Load({hash, 40, 20, false}).has_value());
    EXPECT_FALSE(cache.LoadAspect(hash).has_value());

    // The game draws the plate again: rasterised afresh, and the entries written anew.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
      // The inner block ends the library before its renderer is destroyed, so nothing it made with
      // that renderer outlives it.
      frontend::SpriteLibrary sprites(renderer, art, log, dir);
      float aspect = 0;
      // Asking for the shape as well as the picture gets both entries rewritten, not the raster
      // alone.
      ASSERT_TRUE(sprites.Aspect("plate", &aspect));
      EXPECT_FLOAT_EQ(aspect, 2.0f);
      EXPECT_NE(sprites.Get("plate", 40, 20, false), nullptr);
      sprites.WriteCache();
    }
    SDL_DestroyRenderer(renderer);
    // The software renderer draws into this surface, so the surface is freed after it.
    SDL_FreeSurface(surface);
    const auto read = cache.Load({hash, 40, 20, false});
    // The rewritten entries are also what the next case spoils, so a failure here would carry
    // over.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pixels, made.pixels);
    EXPECT_TRUE(cache.LoadAspect(hash).has_value());
  }
  EXPECT_FALSE(log.ContainsText("art unreadable"));
}

TEST_F(RasterCacheTest, NotesTheEntriesTheFirstFrameReadForTheNextStart) {
  {
    frontend::RasterCache cache(dir, frontend::SvgRasteriser::Version());
    KeepPlate(cache, 40, 20, false);
  }
  // A new cache object stands for the next start: what it loads before its first Flush is what
  // goes into the list.
  frontend::RasterCache next(dir, frontend::SvgRasteriser::Version());
  ASSERT_TRUE(next.LoadAspect(hash).has_value());
  ASSERT_TRUE(next.Load({hash, 40, 20, false}).has_value());
  next.Flush(log);
  next.Load({hash, 40, 20, true});  // after the first frame: not noted
  next.Flush(log);
  std::ifstream list(dir / "first-frame.list");
  std::vector<std::string> names;
  for (std::string name; std::getline(list, name);) names.push_back(name);
  std::vector<std::string> entries;
  for (const fs::path& file : Entries()) entries.push_back(file.filename().string());
  // A folder is listed in no particular order, so both sides are sorted before they are compared.
  std::sort(names.begin(), names.end());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(names, entries);

  // A damaged list is read without harm: only entry names in the folder are read ahead.
  std::ofstream(dir / "first-frame.list", std::ios::app) << "../../etc/passwd\n\nnot-an-entry.raster\n";
  // These calls have no result to check. The test passes if a damaged list, a missing folder and
  // an empty path are all taken without a crash or an exception.
  frontend::RasterCache::Prefetch(dir);
  frontend::RasterCache::Prefetch(root / "nowhere");
  frontend::RasterCache::Prefetch({});
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenTurnsTheCacheOff) {
  // A plain file in the place of the parent folder makes creating the cache folder fail for every
  // user, where permission bits would not stop root.
  std::ofstream(root / "cache") << "a file where the folder should be";
  frontend::RasterCache cache(root / "cache" / "berrimax", frontend::SvgRasteriser::Version());
  KeepPlate(cache, 40, 20, false);
  EXPECT_TRUE(log.ContainsText("art is not kept between runs"));
  EXPECT_FALSE(cache.enabled());
  // With the cache off, a lookup is an ordinary miss and not an error, so callers need no special
  // case.
  EXPECT_FALSE(cache.Load({hash, 40, 20, false}).has_value());
}

}  // namespace

#endif
