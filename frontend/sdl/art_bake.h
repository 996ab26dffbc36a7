#pragma once
// The browser build's art: the browser has no SVG rasteriser, so the desktop build rasterises
// the art ahead of time into a raster cache folder that the page carries. A headless run with
// --bake-art keeps there every raster its screens draw; BakeEveryArt then adds each SVG that
// run never drew, at its own size, so that nothing is missing in the browser, and names the
// rasteriser that made them.

#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace frontend {

inline constexpr const char* kBakedRasteriserFile = "rasteriser-version";
inline constexpr int kBakedLongestSide = 256;  // art no screen drew is baked this big

// False with `error` set when the folder cannot be written.
bool BakeEveryArt(const std::filesystem::path& artDir, const std::filesystem::path& bakeDir, engine::Log& log,
                  std::string* error);

}  // namespace frontend
