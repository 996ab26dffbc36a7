#pragma once
// Art by sprite name: "symbols/cherry" is <art dir>/symbols/cherry.svg, rasterised with
// librsvg at the size it is drawn, in whole pixels (at most 2048), and kept per size. A size
// that changes from frame to frame (a picture in a scale tween) is served instead from a
// raster rounded up to 8 pixels and drawn scaled, so that a tween does not rasterise every
// frame; once it holds still the picture gets its own raster again. Art that is missing or
// unreadable is reported once in the log; the caller draws a placeholder for it.

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "frontend/sdl/texture_cache.h"

typedef struct _RsvgHandle RsvgHandle;

namespace frontend {

class SpriteLibrary {
 public:
  SpriteLibrary(SDL_Renderer* renderer, std::filesystem::path artDir, engine::Log& log)
      : renderer_(renderer), artDir_(std::move(artDir)), log_(&log) {}
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;
  ~SpriteLibrary();

  // Width over height of the art as drawn by its author; false when the art is missing.
  bool Aspect(const std::string& name, float* aspect);
  // The art rasterised for `width` x `height` pixels (grey when asked); null when missing.
  const CachedTexture* Get(const std::string& name, float width, float height, bool grey);
  void EndFrame();
  const TextureCache& textures() const { return textures_; }

  std::filesystem::path FileOf(const std::string& name) const { return artDir_ / (name + ".svg"); }

 private:
  RsvgHandle* Handle(const std::string& name);
  const CachedTexture* Raster(RsvgHandle* handle, const std::string& key, int width, int height, bool grey);
  SDL_Texture* Rasterise(RsvgHandle* handle, int width, int height, bool grey, bool* opaque);

  SDL_Renderer* renderer_;
  std::filesystem::path artDir_;
  engine::Log* log_;
  std::map<std::string, RsvgHandle*> handles_;  // null: missing or broken, already reported
  TextureCache textures_;
  // Keys of the sizes asked for in this frame and in the one before, exact and rounded up.
  std::unordered_set<std::string> asked_, askedBefore_;
};

}  // namespace frontend
