#pragma once
// Draws scenes without a window, with SDL's software renderer on a surface in memory: the
// same drawing code as the window, for screenshots and tests. Needs no display and no video
// driver.
//
//   frontend::OffscreenRenderer shots(artDir, engine.log());
//   shots.Screenshot(engine, "frame.png", &error);     // or Render(engine) to read pixels

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "frontend/sdl/scene_renderer.h"
#include "frontend/sdl/text_painter.h"

namespace frontend {

class OffscreenRenderer {
 public:
  // With `rasterCacheDir`, every raster drawn is also kept there (see raster_cache.h).
  OffscreenRenderer(std::filesystem::path artDir, engine::Log& log, std::filesystem::path rasterCacheDir = {})
      : artDir_(std::move(artDir)), rasterCacheDir_(std::move(rasterCacheDir)), log_(&log) {}
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
  ~OffscreenRenderer();

  // Draws the current frame at the engine's screen size; the surface (ARGB8888) stays valid
  // until the next call. Null with `error` set when it could not be made.
  SDL_Surface* Render(engine::Engine& engine, std::string* error);
  // Draws the current frame and saves it as a PNG.
  bool Screenshot(engine::Engine& engine, const std::filesystem::path& file, std::string* error);
  bool drewOverLayer() const { return scene_ && scene_->drewOverLayer(); }

 private:
  void Release();

  std::filesystem::path artDir_;
  std::filesystem::path rasterCacheDir_;
  engine::Log* log_;
  SurfacePtr surface_;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
};

// The colour of one pixel of an ARGB8888 surface.
SDL_Color PixelAt(SDL_Surface* surface, int x, int y);

}  // namespace frontend
