/*
 * Turns shapes given in screen pixels, with y growing downwards, into SDL draw calls. FillQuad
 * tries a plain rectangle first and otherwise builds a grid of small triangles by interpolating
 * between the corners. FillDisc makes a polygon and passes it to FillConvex, while FillBand builds
 * its own four-cornered strip. The functions keep no state between calls, but an upright fill
 * leaves the renderer's draw colour changed.
 */
#include "frontend/sdl/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace frontend {

namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Vertex Vertex(engine::Vec2 p, SDL_Color c, engine::Vec2 uv = {}) { return {{p.x, p.y}, c, {uv.x, uv.y}}; }

// The point at (s, t) of a quad given bottom-left, bottom-right, top-right, top-left; s runs
// from left to right, t from bottom to top.
engine::Vec2 Bilinear(const engine::Vec2 (&q)[4], float s, float t) {
  // Blends along the bottom and top edges first, then between those two points. The same formula
  // serves positions and texture coordinates, which keeps the picture in step with the shape.
  const engine::Vec2 bottom = q[0] + (q[1] - q[0]) * s, top = q[3] + (q[2] - q[3]) * s;
  return bottom + (top - bottom) * t;
}

// Tiles along an edge so that none is longer than 256 pixels.
int Tiles(engine::Vec2 edge) {
  constexpr float kTilePixels = 256;
  // An edge of 600 pixels gives ceil(2.34) = 3 tiles of 200 each; an edge of no length still gives
  // one, so FillQuad never divides by zero.
  return std::max(1, static_cast<int>(std::ceil(std::sqrt(edge.x * edge.x + edge.y * edge.y) / kTilePixels)));
}

// An upright rectangle (left edge on the left, top on top) filled as whole pixels, the way
// triangles cover pixels by their centres; false when the quad is not one.
bool FillUpright(SDL_Renderer* renderer, const engine::Vec2 (&q)[4], SDL_Color c) {
  constexpr float kEpsilon = 1e-3f;
  // The bottom has the larger y, so a mirrored, upside-down or turned quad fails here and goes to
  // the triangles.
  if (std::fabs(q[0].x - q[3].x) > kEpsilon || std::fabs(q[1].x - q[2].x) > kEpsilon ||
      std::fabs(q[0].y - q[1].y) > kEpsilon || std::fabs(q[2].y - q[3].y) > kEpsilon || q[1].x <= q[0].x ||
      q[0].y <= q[3].y)
    return false;
  // The edges are rounded, not the width, so rectangles sharing an edge meet without a gap or
  // overlap. Left 10.4 and right 20.6 become 10 and 21, a width of 11.
  const int left = static_cast<int>(std::lround(q[3].x)), top = static_cast<int>(std::lround(q[3].y));
  const SDL_Rect r{left, top, static_cast<int>(std::lround(q[1].x)) - left,
                   static_cast<int>(std::lround(q[1].y)) - top};
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  // A rectangle that rounds to nothing still counts as handled, so it is not tried again as
  // triangles.
  if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer, &r);
  return true;
}

}  // namespace

SDL_Color ToSdlColor(engine::Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

void FillQuad(SDL_Renderer* renderer, const engine::Vec2 (&corners)[4], engine::Color color, SDL_Texture* texture,
              const engine::Vec2 (*uv)[4]) {
  const SDL_Color c = ToSdlColor(color);
  if (c.a == 0) return;
  if (!texture && FillUpright(renderer, corners, c)) return;
  // Texture rows run downwards, so the bottom corners have v = 1.
  const engine::Vec2 plain[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const engine::Vec2(&coords)[4] = uv ? *uv : plain;
  const int across = Tiles(corners[1] - corners[0]), up = Tiles(corners[3] - corners[0]);
  // The grid's points are worked out once, so neighbouring tiles meet without a seam.
  std::vector<SDL_Vertex> grid;
  // Points are stored row by row from the bottom, across + 1 in each row; the lookup below relies
  // on that layout.
  for (int j = 0; j <= up; ++j)
    for (int i = 0; i <= across; ++i) {
      const float s = static_cast<float>(i) / static_cast<float>(across);
      const float t = static_cast<float>(j) / static_cast<float>(up);
      grid.push_back(Vertex(Bilinear(corners, s, t), c, Bilinear(coords, s, t)));
    }
  std::vector<SDL_Vertex> triangles;
  triangles.reserve(static_cast<std::size_t>(across) * static_cast<std::size_t>(up) * 6);
  const auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j * (across + 1) + i)]; };
  // Each tile copies six vertices out of the grid instead of sharing them through indices. A quad
  // of 300 by 200 has 2 by 1 tiles, so 6 grid points and 12 vertices.
  for (int j = 0; j < up; ++j)
    for (int i = 0; i < across; ++i)
      triangles.insert(triangles.end(),
                       {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
  SDL_RenderGeometry(renderer, texture, triangles.data(), static_cast<int>(triangles.size()), nullptr, 0);
}

void FillConvex(SDL_Renderer* renderer, std::span<const engine::Vec2> points, engine::Color color) {
  const SDL_Color c = ToSdlColor(color);
  if (points.size() < 3 || c.a == 0) return;
  std::vector<SDL_Vertex> v;
  v.reserve(points.size());
  for (const engine::Vec2& p : points) v.push_back(Vertex(p, c));
  std::vector<int> indices;
  // A fan around point 0: five points give (0,1,2), (0,2,3) and (0,3,4). This covers the shape
  // correctly only when it is convex.
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void FillDisc(SDL_Renderer* renderer, engine::Vec2 centre, float radius, engine::Color color) {
  if (radius <= 0) return;
  // Enough segments that the edge looks round at the size drawn.
  const int segments = std::clamp(static_cast<int>(radius * 0.8f), 12, 64);
  // Radius 40 gives 32 corners; radius 10 would give 8 and is raised to 12, radius 100 would give
  // 80 and is cut to 64.
  std::vector<engine::Vec2> points;
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  FillConvex(renderer, points, color);
}

void FillBand(SDL_Renderer* renderer, engine::Vec2 a, engine::Vec2 b, float widthA, float widthB, engine::Color colourA,
              engine::Color colourB) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A band of no length has no direction, and the division below would be by zero.
  if (length < 1e-4f) return;
  // The direction turned a quarter and scaled to length 1. From (0,0) to (10,0) it is (0,1), so a
  // width of 4 reaches from y = -2 to y = 2.
  const engine::Vec2 normal{-dy / length, dx / length};
  const SDL_Color ca = ToSdlColor(colourA), cb = ToSdlColor(colourB);
  const SDL_Vertex v[4] = {Vertex(a + normal * (widthA / 2), ca), Vertex(b + normal * (widthB / 2), cb),
                           Vertex(b - normal * (widthB / 2), cb), Vertex(a - normal * (widthA / 2), ca)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
}

}  // namespace frontend
