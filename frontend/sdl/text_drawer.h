#pragma once
// Draws text into an object's rectangle: painted once per text, size and wrap width (the
// painted texture is kept while it is used), tinted as it is drawn, turned and squashed with
// its object.

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/ui/label.h"
#include "frontend/sdl/font_library.h"
#include "frontend/sdl/text_fit.h"
#include "frontend/sdl/texture_cache.h"
#include "frontend/view/view.h"

namespace frontend {

struct TextStyle {
  std::string text;
  int size = 48;               // design points
  float unitsPerPoint = 1.0f;  // the object's local units per design point (1 under a canvas)
  engine::Color color = engine::Color::White();
  engine::TextAlign alignment = engine::TextAlign::MiddleCenter;
  bool bold = false;
  bool wrap = true;
  bool keepEndVisible = false;  // too wide for the rectangle: show the end (a field being typed in)
  int minSize = 0;              // design points; above 0, text too large shrinks to fit (text_fit.h)
};

class TextDrawer {
 public:
  TextDrawer(SDL_Renderer* renderer, engine::Log& log) : renderer_(renderer), fonts_(log) {}

  // Draws the text and returns where it went, in the object's local units; nullopt when
  // nothing was drawn.
  std::optional<LocalRect> Draw(const View& view, const engine::Mat4& localToWorld, const LocalRect& rect,
                                const TextStyle& style);
  void EndFrame() { textures_.Sweep(); }

 private:
  const CachedTexture* Texture(const TextStyle& style, int basePixels, float wrapPixels);

  int FittedPixels(const TextStyle& style, const LocalRect& rect, int basePixels, float pixelsPerUnit,
                   float wrapPixels);

  SDL_Renderer* renderer_;
  FontLibrary fonts_;
  TextFitter fitter_{fonts_};
  TextureCache textures_;
};

}  // namespace frontend
