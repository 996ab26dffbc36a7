#include "frontend/sdl/texture_quad.h"

#include <cmath>
#include <numbers>

#include "frontend/sdl/geometry.h"

namespace frontend {

namespace {

constexpr float kEpsilon = 1e-3f;

float Dot(engine::Vec2 a, engine::Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(engine::Vec2 a) { return std::sqrt(Dot(a, a)); }
int Whole(float pixels) { return static_cast<int>(std::lround(pixels)); }

SDL_Rect SourceRect(const CachedTexture& texture, TexturePart part) {
  const int left = Whole(part.left * static_cast<float>(texture.width));
  const int top = Whole(part.top * static_cast<float>(texture.height));
  return {left, top, Whole(part.right * static_cast<float>(texture.width)) - left,
          Whole(part.bottom * static_cast<float>(texture.height)) - top};
}

// The texture's own tint, and its blending: none for an opaque picture drawn opaque, as a plain
// copy is the fastest there is.
void Prepare(const CachedTexture& texture, SDL_Color tint, bool opaque) {
  SDL_SetTextureColorMod(texture.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture.texture, tint.a);
  SDL_SetTextureBlendMode(texture.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// One side of an upright copy on whole pixels: the part's own length when the quad is within a
// pixel of it, so that the copy is not scaled.
void Side(float from, float to, int sourceLength, int* start, int* length) {
  *start = Whole(from);
  *length = std::fabs((to - from) - static_cast<float>(sourceLength)) < 1.0f ? sourceLength : Whole(to) - *start;
}

void CopyUpright(SDL_Renderer* renderer, const engine::Vec2 (&q)[4], const CachedTexture& texture,
                 const SDL_Rect& source) {
  SDL_Rect to;
  Side(q[3].x, q[2].x, source.w, &to.x, &to.w);
  Side(q[3].y, q[0].y, source.h, &to.y, &to.h);
  if (to.w > 0 && to.h > 0) SDL_RenderCopy(renderer, texture.texture, &source, &to);
}

// A rectangle with its top edge along `across` and its left edge along `down`. SDL mirrors
// first (left to right), then turns clockwise about the centre.
void CopyTurned(SDL_Renderer* renderer, const engine::Vec2 (&q)[4], engine::Vec2 across, engine::Vec2 down,
                const CachedTexture& texture, const SDL_Rect& source) {
  const bool mirrored = across.x * down.y - across.y * down.x < 0;
  const engine::Vec2 x = mirrored ? engine::Vec2{-across.x, -across.y} : across;
  double degrees = std::atan2(x.y, x.x) * 180.0 / std::numbers::pi;
  const double quarter = std::round(degrees / 90.0) * 90.0;
  if (std::fabs(degrees - quarter) < 1e-3) degrees = quarter;  // SDL turns whole quarters exactly
  const engine::Vec2 centre = (q[0] + q[2]) * 0.5f;
  const float width = Length(across), height = Length(down);
  const SDL_FRect to{centre.x - width / 2, centre.y - height / 2, width, height};
  SDL_RenderCopyExF(renderer, texture.texture, &source, &to, degrees, nullptr,
                    mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

}  // namespace

void DrawTexture(SDL_Renderer* renderer, const engine::Vec2 (&q)[4], engine::Color tint, const CachedTexture& texture,
                 TexturePart part) {
  const SDL_Color c = ToSdlColor(tint);
  if (c.a == 0 || !texture.texture) return;
  const SDL_Rect source = SourceRect(texture, part);
  // The picture's own axes on screen (y down): along its top edge and down its left edge.
  const engine::Vec2 across = q[2] - q[3], down = q[0] - q[3];
  const float width = Length(across), height = Length(down);
  if (source.w <= 0 || source.h <= 0 || width < kEpsilon || height < kEpsilon) return;

  const bool opaque = texture.opaque && c.a == 255;
  if (std::fabs(across.y) < kEpsilon && std::fabs(down.x) < kEpsilon && across.x > 0 && down.y > 0) {
    Prepare(texture, c, opaque);
    CopyUpright(renderer, q, texture, source);
  } else if (std::fabs(Dot(across, down)) < kEpsilon * width * height) {
    Prepare(texture, c, opaque);
    CopyTurned(renderer, q, across, down, texture, source);
  } else {
    Prepare(texture, {255, 255, 255, 255}, false);  // the triangles' corners carry the tint
    const engine::Vec2 uv[4] = {
        {part.left, part.bottom}, {part.right, part.bottom}, {part.right, part.top}, {part.left, part.top}};
    FillQuad(renderer, q, tint, texture.texture, &uv);
  }
}

}  // namespace frontend
