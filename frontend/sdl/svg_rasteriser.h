#pragma once
// SVG art parsed and rasterised with librsvg and cairo into straight-alpha pixels.

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "frontend/sdl/raster_cache.h"

typedef struct _RsvgHandle RsvgHandle;

namespace frontend {

class SvgRasteriser {
 public:
  explicit SvgRasteriser(engine::Log& log) : log_(&log) {}
  SvgRasteriser(const SvgRasteriser&) = delete;
  SvgRasteriser& operator=(const SvgRasteriser&) = delete;
  ~SvgRasteriser();

  // The rasteriser's name and version; rasters made by another may differ.
  static std::string Version();

  // The parsed file, kept until the rasteriser goes; null with `error` set when unreadable.
  RsvgHandle* Open(const std::filesystem::path& file, std::string* error);
  // Width over height of the art as drawn by its author (1 when it has no size).
  static float Aspect(RsvgHandle* handle);
  // The art filling `width` x `height` pixels, grey when asked.
  Raster Rasterise(RsvgHandle* handle, int width, int height, bool grey);

 private:
  engine::Log* log_;
  std::map<std::filesystem::path, RsvgHandle*> handles_;
};

}  // namespace frontend
