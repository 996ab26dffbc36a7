#pragma once
// Art by sprite name: "symbols/cherry" is <art dir>/symbols/cherry.svg, rasterised with
// librsvg at the size it is drawn, in whole pixels (at most 2048), and kept per size. A size
// that changes from frame to frame (a picture in a scale tween) is served instead from a
// raster rounded up to 8 pixels and drawn scaled, so that a tween does not rasterise every
// frame; once it holds still the picture gets its own raster again. Art that is missing or
// unreadable is reported once in the log; the caller draws a placeholder for it.
// With a raster cache folder, rasters and shapes seen in an earlier run are read from it (see
// raster_cache.h) and the SVG file is parsed only when one is missing; WriteCache saves what
// was rasterised since.

#include <SDL.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "frontend/sdl/raster_cache.h"
#include "frontend/sdl/svg_rasteriser.h"
#include "frontend/sdl/texture_cache.h"

namespace frontend {

class SpriteLibrary {
 public:
  // An empty `cacheDir` keeps rasters for this run only.
  SpriteLibrary(SDL_Renderer* renderer, std::filesystem::path artDir, engine::Log& log,
                std::filesystem::path cacheDir = {})
      : renderer_(renderer),
        artDir_(std::move(artDir)),
        log_(&log),
        rasteriser_(log),
        disk_(std::move(cacheDir), SvgRasteriser::Version()) {}
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;
  ~SpriteLibrary() { textures_.Clear(); }

  // Width over height of the art as drawn by its author; false when the art is missing.
  bool Aspect(const std::string& name, float* aspect);
  // The art rasterised for `width` x `height` pixels (grey when asked); null when missing.
  const CachedTexture* Get(const std::string& name, float width, float height, bool grey);
  void EndFrame();
  void WriteCache() { disk_.Flush(*log_); }
  const TextureCache& textures() const { return textures_; }

  std::filesystem::path FileOf(const std::string& name) const { return artDir_ / (name + ".svg"); }

 private:
  struct Source {
    bool found = false;  // false: missing, already reported
    std::uint64_t hash = 0;
    std::optional<float> aspect;
  };
  Source& SourceOf(const std::string& name);
  RsvgHandle* Handle(const std::string& name);
  const CachedTexture* Raster(const std::string& name, const std::string& key, int width, int height, bool grey);
  SDL_Texture* Upload(const frontend::Raster& raster);

  SDL_Renderer* renderer_;
  std::filesystem::path artDir_;
  engine::Log* log_;
  SvgRasteriser rasteriser_;
  RasterCache disk_;
  std::map<std::string, Source> sources_;
  std::map<std::string, RsvgHandle*> handles_;  // null: unreadable, already reported
  TextureCache textures_;
  // Keys of the sizes asked for in this frame and in the one before, exact and rounded up.
  std::unordered_set<std::string> asked_, askedBefore_;
};

}  // namespace frontend
