#pragma once
// Filled shapes in screen pixels, drawn as triangles so that any turn or squash of the object
// they belong to comes out right on both the window's and the software renderer.

#include <SDL.h>

#include <span>

#include "engine/core/math.h"

namespace frontend {

SDL_Color ToSdlColor(engine::Color color);

// Corners in order bottom-left, bottom-right, top-right, top-left of the picture; `uv` gives
// the texture coordinates of the same corners (texture row 0 is its top). An upright plain
// rectangle is one filled rectangle. Anything else is cut into tiles of at most 256 pixels a
// side, two triangles each with vertices of their own: SDL 2.26's software renderer maps the
// texture wrongly on a triangle of more than about 2^29 for width^2 x height pixels, and reads
// two triangles that share an edge as an upright copy, which loses a quarter turn.
void FillQuad(SDL_Renderer* renderer, const engine::Vec2 (&corners)[4], engine::Color color,
              SDL_Texture* texture = nullptr, const engine::Vec2 (*uv)[4] = nullptr);

// A convex polygon, filled from its first point.
void FillConvex(SDL_Renderer* renderer, std::span<const engine::Vec2> points, engine::Color color);

// A disc of `radius` pixels.
void FillDisc(SDL_Renderer* renderer, engine::Vec2 centre, float radius, engine::Color color);

// One straight band from a to b, `widthA` and `widthB` pixels wide at its ends, its colour
// blending from colourA to colourB.
void FillBand(SDL_Renderer* renderer, engine::Vec2 a, engine::Vec2 b, float widthA, float widthB, engine::Color colourA,
              engine::Color colourB);

}  // namespace frontend
