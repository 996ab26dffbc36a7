/*
 * Keeps a surface in memory, a software renderer drawing on it and a scene renderer on top, and
 * reuses all three while the screen keeps its size. A change of size makes Render tear them down
 * and build them again. Screenshot is one Render followed by writing out the surface, which stays
 * owned here.
 */
#include "frontend/sdl/offscreen_renderer.h"

#include "frontend/sdl/png_writer.h"

namespace frontend {

OffscreenRenderer::~OffscreenRenderer() { Release(); }

// Goes from the top down: the renderer must outlive its textures, and the surface must outlive the
// renderer drawing on it.
void OffscreenRenderer::Release() {
  scene_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  surface_.reset();
}

SDL_Surface* OffscreenRenderer::Render(engine::Engine& engine, std::string* error) {
  const engine::Screen& screen = engine.screen();
  if (screen.width <= 0 || screen.height <= 0) {
    *error = "the screen has no size";
    return nullptr;
  }
  if (!surface_ || surface_->w != screen.width || surface_->h != screen.height) {
    Release();
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
    // Catches a failed surface too, since Release left renderer_ null. Dropping the surface makes
    // the next call try again.
    if (!renderer_) {
      *error = std::string("cannot draw off-screen: ") + SDL_GetError();
      surface_.reset();
      return nullptr;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_, artDir_, *log_, rasterCacheDir_);
  }
  scene_->Draw(engine);
  SDL_RenderPresent(renderer_);
  if (!rasterCacheDir_.empty()) scene_->WriteCache();
  return surface_.get();
}

bool OffscreenRenderer::Screenshot(engine::Engine& engine, const std::filesystem::path& file, std::string* error) {
  SDL_Surface* surface = Render(engine, error);
  return surface && WritePng(surface, file, error);
}

SDL_Color PixelAt(SDL_Surface* surface, int x, int y) {
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
  // The pitch counts bytes, so the row is found on a byte pointer.
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(surface->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * surface->pitch);
  const Uint32 p = row[x];
  // 0x80FF0010 gives red 255, green 0, blue 16, alpha 128.
  return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), static_cast<Uint8>(p >> 24)};
}

}  // namespace frontend
