#pragma once
// Lays out a label's text and paints it, white on clear, into a surface: markup sizes, line
// breaks, wrapping at a width, each line placed left, centred or right within the block. The
// caller tints it when drawing, so a colour change needs no new paint.

#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/sdl/font_library.h"

namespace frontend {

struct TextRequest {
  std::string text;             // may hold <size=N> markup
  int size = 48;                // design points of text outside markup
  float pixelsPerPoint = 1.0f;  // screen pixels per design point
  bool bold = false;
  float wrapWidth = 0;     // pixels; 0: no wrapping
  float lineAlign = 0.5f;  // 0 left, 0.5 centred, 1 right
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The painted text (ARGB8888); null when there is nothing to draw or no font.
SurfacePtr PaintText(FontLibrary& fonts, const TextRequest& request);

// The size in pixels PaintText would give, without painting; {0, 0} when nothing is drawn.
SDL_Point MeasureText(FontLibrary& fonts, const TextRequest& request);

}  // namespace frontend
