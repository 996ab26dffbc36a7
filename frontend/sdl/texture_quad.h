#pragma once
// Draws a texture, or a part of it, tinted onto a quad of the screen. An upright picture is one
// copy, pixel for pixel when it is within a pixel of the part's own size, so the art and text
// that are made at the size they are drawn need no scaling; a turned or mirrored rectangle is
// one turned copy; a slanted quad (a turn inside a squashed parent) is drawn as triangles.
// Copies are many times faster than SDL's software triangles, which also go wrong on large
// pictures (see FillQuad).

#include <SDL.h>

#include "engine/core/math.h"
#include "frontend/sdl/texture_cache.h"

namespace frontend {

// A part of a texture in fractions of its size, row 0 at its top.
struct TexturePart {
  float left = 0, top = 0, right = 1, bottom = 1;
};

// Corners in order bottom-left, bottom-right, top-right, top-left of the picture.
void DrawTexture(SDL_Renderer* renderer, const engine::Vec2 (&corners)[4], engine::Color tint,
                 const CachedTexture& texture, TexturePart part = {});

}  // namespace frontend
