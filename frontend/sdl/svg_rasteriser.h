#pragma once
// SVG art parsed and rasterised with librsvg and cairo into straight-alpha pixels. The library
// is loaded at the first file opened, not when the game starts: with every raster read from
// the raster cache it is never loaded at all. Without it, art cannot be opened (the reason
// goes with the error).

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "frontend/sdl/raster_cache.h"

typedef struct _RsvgHandle RsvgHandle;

namespace frontend {

class SvgRasteriser {
 public:
  explicit SvgRasteriser(engine::Log& log);
  SvgRasteriser(const SvgRasteriser&) = delete;
  SvgRasteriser& operator=(const SvgRasteriser&) = delete;
  ~SvgRasteriser();

  // The rasteriser's name and version, and the identity of its library file: rasters made by
  // another may differ. Known without loading it.
  static std::string Version();

  // The parsed file, kept until the rasteriser goes; null with `error` set when unreadable.
  RsvgHandle* Open(const std::filesystem::path& file, std::string* error);
  // Width over height of the art as drawn by its author (1 when it has no size).
  float Aspect(RsvgHandle* handle) const;
  // The art filling `width` x `height` pixels, grey when asked.
  Raster Rasterise(RsvgHandle* handle, int width, int height, bool grey);

 private:
  struct Library;
  bool IntrinsicSize(RsvgHandle* handle, double* width, double* height) const;

  engine::Log* log_;
  std::unique_ptr<Library> library_;  // loaded at the first Open
  std::map<std::filesystem::path, RsvgHandle*> handles_;
};

}  // namespace frontend
