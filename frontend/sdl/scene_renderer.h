#pragma once
// Draws any engine scene onto an SDL renderer, for the window and for screenshots alike:
// the camera's background, then every object in drawing order (see frontend/view/draw_order.h)
// with its pictures (Image, SpriteRenderer), text (Label), switch and input field looks and
// lines. Button looks tint the Image on the button's object: disabled, pressed or normal.
// Art comes from <art dir>/<sprite>.svg; missing art is a magenta box. What stays still is
// drawn once into a static layer and copied while the rest moves (static_layer.h).

#include <SDL.h>

#include <filesystem>
#include <vector>

#include "engine/engine.h"
#include "frontend/sdl/sprite_library.h"
#include "frontend/sdl/static_layer.h"
#include "frontend/sdl/text_drawer.h"
#include "frontend/view/view.h"

namespace frontend {

class SceneRenderer {
 public:
  // `rasterCacheDir`: where rasterised art is kept between runs (empty: nowhere).
  SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& artDir, engine::Log& log,
                const std::filesystem::path& rasterCacheDir = {})
      : renderer_(renderer), sprites_(renderer, artDir, log, rasterCacheDir), text_(renderer, log), layer_(renderer) {}

  // Draws the engine's scene for a screen of engine.screen()'s size; the caller presents.
  void Draw(engine::Engine& engine);
  // The same for a frame whose look the caller has already worked out.
  void Draw(const FrameLook& frame);
  // Saves the art rasterised since the last call to the raster cache; called after a present,
  // so that writing files never holds up a frame.
  void WriteCache() { sprites_.WriteCache(); }
  // Whether the last frame was drawn over the static layer (a benchmark and a test ask).
  bool drewOverLayer() const { return drewOverLayer_; }
  // Every texture the renderer holds now: art, text and the static layer.
  std::vector<CachedTexture> HeldTextures() const;

 private:
  void Clear(const View& view);
  void DrawObject(const engine::GameObject& object, const View& view, double seconds);
  void DrawPicture(const View& view, const engine::Mat4& m, LocalRect rect, const std::string& sprite,
                   engine::Color color, bool grey, float fill, bool preserveAspect);

  SDL_Renderer* renderer_;
  SpriteLibrary sprites_;
  TextDrawer text_;
  StaticLayer layer_;
  bool drewOverLayer_ = false;
};

}  // namespace frontend
