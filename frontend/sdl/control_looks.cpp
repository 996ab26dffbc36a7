/*
 * Draws switches, input fields and lines straight from their component's state, keeping nothing
 * between frames. Shapes are laid out in the control's local rectangle, then each point goes
 * through the transform's matrix and the view to pixels, so the looks follow the control's scale
 * and position. Sizes inside a control are fractions of its rectangle, and a control with an empty
 * rectangle draws nothing. The input field also sets the renderer's clip rectangle while it draws
 * and clears it at the end.
 */
#include "frontend/sdl/control_looks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/ui/image.h"
#include "frontend/sdl/geometry.h"

namespace frontend {

namespace {

// Mixes all four channels, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped, so the
// caller keeps it within 0..1.
engine::Color Lerp(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A pill in local units: two half circles joined by straight sides.
std::vector<engine::Vec2> Pill(float left, float bottom, float right, float top) {
  // Half the shorter side: a 40 x 20 box gets radius 10 and centres 10 in from either end, while a
  // square gets both centres in one place and becomes a circle.
  const float r = std::min(right - left, top - bottom) / 2;
  const float cy = (top + bottom) / 2;
  const engine::Vec2 centres[2] = {{right - r, cy}, {left + r, cy}};
  std::vector<engine::Vec2> points;
  constexpr int kSteps = 16;
  for (int half = 0; half < 2; ++half)
    for (int i = 0; i <= kSteps; ++i) {
      // The first half turns from -90 to 90 degrees about the right centre, the second from 90 to
      // 270 about the left one. The points thus run once round the outline in order, and the
      // straight sides arise between the last point of one half and the first of the other.
      const float a = std::numbers::pi_v<float> * (static_cast<float>(half) + static_cast<float>(i) / kSteps - 0.5f);
      points.push_back({centres[half].x + r * std::cos(a), centres[half].y + r * std::sin(a)});
    }
  return points;
}

// Keeps the order of the points, which the fill needs to see a convex outline; local points lie in
// the z = 0 plane of the control.
std::vector<engine::Vec2> ToScreen(const View& view, const engine::Mat4& m, const std::vector<engine::Vec2>& local) {
  std::vector<engine::Vec2> out;
  for (const auto& p : local) out.push_back(WorldToScreen(view, m.TransformPoint({p.x, p.y, 0})));
  return out;
}

// Brightness as the eye weighs it, green most and blue least. The weights add up to 1, so white
// gives 1 and black 0, and 0.5 is the middle.
float Luminance(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

// Paints the track first and the knob over it. A switch that cannot be used has both at half
// alpha, and its on or off colour still shows.
void DrawSwitch(SDL_Renderer* renderer, const View& view, const engine::Toggle& toggle) {
  const engine::Transform& t = toggle.transform();
  const LocalRect r = RectOf(t);
  if (r.width() <= 0 || r.height() <= 0) return;
  const engine::Mat4 m = t.LocalToWorld();
  const float alpha = toggle.IsInteractable() ? 1.0f : 0.5f;
  const engine::Color track =
      toggle.isOn() ? engine::Color{0.27f, 0.75f, 0.38f, alpha} : engine::Color{0.42f, 0.43f, 0.48f, alpha};
  FillConvex(renderer, ToScreen(view, m, Pill(r.left, r.bottom, r.right, r.top)), track);

  const float radius = std::min(r.width(), r.height()) / 2;
  const float inset = radius * 0.15f;
  // The knob's centre sits one radius in from its end, and the inset leaves a rim of track round
  // it. In a 40 x 20 switch that is on, radius 10 and inset 1.5 put the knob from 21.5 to 38.5
  // across and 1.5 to 18.5 up, a square that Pill turns into a disc.
  const float cx = toggle.isOn() ? r.right - radius : r.left + radius;
  const float cy = (r.top + r.bottom) / 2;
  FillConvex(
      renderer,
      ToScreen(view, m, Pill(cx - radius + inset, cy - radius + inset, cx + radius - inset, cy + radius - inset)),
      {1, 1, 1, alpha});
}

// Draws text, selection mark and caret in that order, all inside one clip. The measures come from
// the field's height: at 40 units the side padding is 8, the text size 20, its smallest size 11
// and the caret 24 tall.
void DrawInputField(SDL_Renderer* renderer, TextDrawer& text, const View& view, const engine::InputField& field,
                    double seconds) {
  const engine::Transform& t = field.transform();
  const LocalRect r = RectOf(t);
  if (r.width() <= 0 || r.height() <= 0) return;
  const engine::Mat4 m = t.LocalToWorld();
  const float pad = r.height() * 0.2f;
  const LocalRect area{r.left + pad, r.bottom, r.right - pad, r.top};

  const auto* image = field.GetComponent<engine::Image>();
  // Without an enabled picture the back counts as light, so the ink is dark.
  const bool darkBack = image && image->enabled() && Luminance(image->color) < 0.5f;
  const engine::Color ink = darkBack ? engine::Color{0.95f, 0.95f, 0.95f, 1} : engine::Color{0.1f, 0.1f, 0.12f, 1};
  const bool empty = field.text().empty();

  TextStyle style;
  style.text = empty ? field.placeholder : field.text();
  style.size = std::max(1, static_cast<int>(std::lround(r.height() * 0.5f)));
  style.color = empty ? engine::Color{0.5f, 0.5f, 0.55f, 1} : ink;
  style.alignment = engine::TextAlign::MiddleLeft;
  style.wrap = false;
  // A long entry shrinks to stay whole in the field; only past that is its start cut off.
  style.minSize = std::max(1, style.size * 11 / 20);
  style.keepEndVisible = true;

  // Text longer than the field is clipped to the field's box on screen.
  const engine::Vec2 a = WorldToScreen(view, m.TransformPoint({r.left, r.bottom, 0}));
  // Local up and screen down run opposite ways, so either corner can hold the smaller coordinate;
  // hence the min and the absolute differences below.
  const engine::Vec2 b = WorldToScreen(view, m.TransformPoint({r.right, r.top, 0}));
  const SDL_Rect clip{
      static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))),
      static_cast<int>(std::ceil(std::fabs(b.x - a.x))), static_cast<int>(std::ceil(std::fabs(b.y - a.y)))};
  SDL_RenderSetClipRect(renderer, &clip);
  const auto box = text.Draw(view, m, area, style);
  if (field.allSelected() && box) {  // the whole text marked, as Ctrl+A leaves it
    const engine::Vec2 mark[4] = {WorldToScreen(view, m.TransformPoint({box->left, box->bottom, 0})),
                                  WorldToScreen(view, m.TransformPoint({box->right, box->bottom, 0})),
                                  WorldToScreen(view, m.TransformPoint({box->right, box->top, 0})),
                                  WorldToScreen(view, m.TransformPoint({box->left, box->top, 0}))};
    // The mark is painted over the text, so its low alpha is what keeps the text readable.
    FillQuad(renderer, mark, {0.3f, 0.55f, 1.0f, 0.4f});
  }
  // Shown for the first half of each second: on at 3.2, off at 3.7.
  const bool caretOn = field.focused && field.interactable && std::fmod(seconds, 1.0) < 0.5;
  if (caretOn) {
    // The caret follows the end of the drawn text but stops at the padded right edge. In an empty
    // field it stands at the left, since the box there belongs to the placeholder.
    const float x = (!empty && box) ? std::min(box->right, area.right) : area.left;
    const float half = r.height() * 0.3f, cy = (r.top + r.bottom) / 2, w = std::max(r.height() * 0.04f, 1.0f);
    const engine::Vec2 caret[4] = {WorldToScreen(view, m.TransformPoint({x, cy - half, 0})),
                                   WorldToScreen(view, m.TransformPoint({x + w, cy - half, 0})),
                                   WorldToScreen(view, m.TransformPoint({x + w, cy + half, 0})),
                                   WorldToScreen(view, m.TransformPoint({x, cy + half, 0}))};
    FillQuad(renderer, caret, ink);
  }
  // The clip belongs to the renderer, not to this call; left set, it would cut whatever is drawn
  // next to this field's box.
  SDL_RenderSetClipRect(renderer, nullptr);
}

// Turns the points into pixels and measures the way along them first, because width and colour at
// a point depend on the total length. Fewer than two points make no line.
void DrawLine(SDL_Renderer* renderer, const View& view, const engine::LineRenderer& line) {
  if (line.positions.size() < 2) return;
  const engine::Mat4 m = line.transform().LocalToWorld();
  std::vector<engine::Vec2> points;
  std::vector<float> along{0};  // distance from the start, pixels
  for (const engine::Vec3& p : line.positions) {
    // World-space points skip the line's own transform; the others are moved by it.
    points.push_back(WorldToScreen(view, line.useWorldSpace ? p : m.TransformPoint(p)));
    if (points.size() > 1) {
      const engine::Vec2 d = points.back() - points[points.size() - 2];
      along.push_back(along.back() + std::sqrt(d.x * d.x + d.y * d.y));
    }
  }
  // The floor avoids a division by zero when all points fall on the same pixel position.
  const float total = std::max(along.back(), 1e-3f);
  const auto width = [&](std::size_t i) {
    // Runs with distance, not with the point's index: for points 0, 10 and 40 pixels along, the
    // middle one is a quarter of the way. Widths of 0.2 to 0.6 units at 100 pixels per unit make
    // it 30 pixels wide there.
    return (line.startWidth + (line.endWidth - line.startWidth) * along[i] / total) * view.pixelsPerUnit;
  };
  const auto colour = [&](std::size_t i) { return Lerp(line.startColor, line.endColor, along[i] / total); };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    FillBand(renderer, points[i], points[i + 1], width(i), width(i + 1), colour(i), colour(i + 1));
    // Round joints close the gaps where segments meet at an angle.
    if (i > 0) FillDisc(renderer, points[i], width(i) / 2, colour(i));
  }
}

}  // namespace frontend
