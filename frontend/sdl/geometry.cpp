#include "frontend/sdl/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace frontend {

namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Vertex Vertex(engine::Vec2 p, SDL_Color c, engine::Vec2 uv = {}) { return {{p.x, p.y}, c, {uv.x, uv.y}}; }

}  // namespace

SDL_Color ToSdlColor(engine::Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

void FillQuad(SDL_Renderer* renderer, const engine::Vec2 (&corners)[4], engine::Color color, SDL_Texture* texture,
              const engine::Vec2 (*uv)[4]) {
  const SDL_Color c = ToSdlColor(color);
  if (c.a == 0) return;
  const engine::Vec2 plain[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const engine::Vec2(&coords)[4] = uv ? *uv : plain;
  const SDL_Vertex v[4] = {Vertex(corners[0], c, coords[0]), Vertex(corners[1], c, coords[1]),
                           Vertex(corners[2], c, coords[2]), Vertex(corners[3], c, coords[3])};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
}

void FillConvex(SDL_Renderer* renderer, std::span<const engine::Vec2> points, engine::Color color) {
  const SDL_Color c = ToSdlColor(color);
  if (points.size() < 3 || c.a == 0) return;
  std::vector<SDL_Vertex> v;
  v.reserve(points.size());
  for (const engine::Vec2& p : points) v.push_back(Vertex(p, c));
  std::vector<int> indices;
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void FillDisc(SDL_Renderer* renderer, engine::Vec2 centre, float radius, engine::Color color) {
  if (radius <= 0) return;
  // Enough segments that the edge looks round at the size drawn.
  const int segments = std::clamp(static_cast<int>(radius * 0.8f), 12, 64);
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
  if (length < 1e-4f) return;
  const engine::Vec2 normal{-dy / length, dx / length};
  const SDL_Color ca = ToSdlColor(colourA), cb = ToSdlColor(colourB);
  const SDL_Vertex v[4] = {Vertex(a + normal * (widthA / 2), ca), Vertex(b + normal * (widthB / 2), cb),
                           Vertex(b - normal * (widthB / 2), cb), Vertex(a - normal * (widthA / 2), ca)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
}

}  // namespace frontend
