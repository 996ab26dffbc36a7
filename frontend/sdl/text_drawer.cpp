#include "frontend/sdl/text_drawer.h"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/text_painter.h"
#include "frontend/sdl/texture_quad.h"

namespace frontend {

namespace {

float HorizontalFactor(engine::TextAlign a) {
  switch (a) {
    case engine::TextAlign::UpperLeft:
    case engine::TextAlign::MiddleLeft:
    case engine::TextAlign::LowerLeft:
      return 0.0f;
    case engine::TextAlign::UpperRight:
    case engine::TextAlign::MiddleRight:
    case engine::TextAlign::LowerRight:
      return 1.0f;
    default:
      return 0.5f;
  }
}

// 1 puts the text at the top of the rectangle, 0 at its bottom.
float VerticalFactor(engine::TextAlign a) {
  switch (a) {
    case engine::TextAlign::UpperLeft:
    case engine::TextAlign::UpperCenter:
    case engine::TextAlign::UpperRight:
      return 1.0f;
    case engine::TextAlign::LowerLeft:
    case engine::TextAlign::LowerCenter:
    case engine::TextAlign::LowerRight:
      return 0.0f;
    default:
      return 0.5f;
  }
}

}  // namespace

const CachedTexture* TextDrawer::Texture(const TextStyle& style, int basePixels, float wrapPixels) {
  const float align = HorizontalFactor(style.alignment);
  const std::string key = std::to_string(style.size) + "|" + std::to_string(basePixels) + "|" +
                          std::to_string(std::lround(wrapPixels)) + "|" + std::to_string(align) +
                          (style.bold ? "|b|" : "|r|") + style.text;
  if (const CachedTexture* found = textures_.Find(key)) return found;
  const float pixelsPerPoint = static_cast<float>(basePixels) / static_cast<float>(style.size);
  TextRequest request{style.text, style.size, pixelsPerPoint, style.bold, wrapPixels, align};
  SurfacePtr surface = PaintText(fonts_, request);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
  if (!texture) return nullptr;
  return textures_.Put(key, texture, surface->w, surface->h);
}

// The pixel size to paint at: the full one, or smaller when the text must shrink to fit.
int TextDrawer::FittedPixels(const TextStyle& style, const LocalRect& rect, int basePixels, float pixelsPerUnit,
                             float wrapPixels) {
  if (style.minSize <= 0 || style.minSize >= style.size) return basePixels;
  const float pixelsPerPoint = static_cast<float>(basePixels) / static_cast<float>(style.size);
  const TextRequest request{style.text, style.size, pixelsPerPoint, style.bold, wrapPixels, 0.5f};
  const int minPixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.minSize) * pixelsPerPoint)));
  return fitter_.FitPixels(request, rect.width() * pixelsPerUnit, rect.height() * pixelsPerUnit, minPixels);
}

std::optional<LocalRect> TextDrawer::Draw(const View& view, const engine::Mat4& m, const LocalRect& rect,
                                          const TextStyle& style) {
  if (style.text.empty() || style.size <= 0 || style.color.a <= 0) return std::nullopt;
  const float screenPixelsPerUnit = PixelScale(view, m).y;
  if (screenPixelsPerUnit <= 0.01f) return std::nullopt;
  // Text is painted at a whole pixel size, and laid out at the scale of that size, so an
  // object that grows or shrinks in a tween needs a new paint only when the size in pixels
  // changes; the small difference to the true scale is absorbed when the texture is drawn.
  const int basePixels = std::max(
      1, static_cast<int>(std::lround(static_cast<float>(style.size) * style.unitsPerPoint * screenPixelsPerUnit)));
  const float pixelsPerUnit = static_cast<float>(basePixels) / (static_cast<float>(style.size) * style.unitsPerPoint);
  const float wrapPixels = style.wrap && rect.width() > 0 ? rect.width() * pixelsPerUnit : 0.0f;
  const CachedTexture* texture =
      Texture(style, FittedPixels(style, rect, basePixels, pixelsPerUnit, wrapPixels), wrapPixels);
  if (!texture) return std::nullopt;

  const float w = static_cast<float>(texture->width) / pixelsPerUnit;
  const float h = static_cast<float>(texture->height) / pixelsPerUnit;
  float left = rect.left + (rect.width() - w) * HorizontalFactor(style.alignment);
  if (style.keepEndVisible && w > rect.width()) left = rect.right - w;
  const float bottom = rect.bottom + (rect.height() - h) * VerticalFactor(style.alignment);
  const LocalRect box{left, bottom, left + w, bottom + h};

  engine::Vec2 corners[4] = {WorldToScreen(view, m.TransformPoint({box.left, box.bottom, 0})),
                             WorldToScreen(view, m.TransformPoint({box.right, box.bottom, 0})),
                             WorldToScreen(view, m.TransformPoint({box.right, box.top, 0})),
                             WorldToScreen(view, m.TransformPoint({box.left, box.top, 0}))};
  // Whole pixels keep glyphs sharp; the shift is below one pixel.
  const engine::Vec2 shift{std::round(corners[3].x) - corners[3].x, std::round(corners[3].y) - corners[3].y};
  for (auto& c : corners) c = c + shift;
  DrawTexture(renderer_, corners, style.color, *texture);
  return box;
}

}  // namespace frontend
