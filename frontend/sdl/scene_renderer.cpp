/*
 * Turns a frame's look into draw calls. The static layer first splits the objects into baked and
 * live ones; the baked ones are drawn into its texture when that is out of date, the texture is
 * copied to the screen, and the live ones are drawn over it. Without a usable layer everything is
 * drawn straight onto a cleared screen. DrawObject sends each enabled component to its drawing
 * code, and images and sprites meet in DrawPicture, which finds the texture and places the four
 * corners.
 */
#include "frontend/sdl/scene_renderer.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/toggle.h"
#include "frontend/sdl/control_looks.h"
#include "frontend/sdl/geometry.h"
#include "frontend/sdl/texture_quad.h"
#include "frontend/view/draw_order.h"

namespace frontend {

namespace {

constexpr engine::Color kMissingArt{1, 0, 1, 1};

// White leaves the other colour as it is, which is why ButtonTint answers white for "no tint".
engine::Color Multiply(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

engine::Color Grey(engine::Color c) {
  // The weights add up to 1, so white stays white; pure red becomes 0.299 in all three channels.
  const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {l, l, l, c.a};
}

// The tint a button gives the picture on its object.
engine::Color ButtonTint(const engine::GameObject& object) {
  const auto* button = object.GetComponent<engine::Button>();
  if (!button || !button->enabled()) return engine::Color::White();
  // Tested before `pressed`, so a button that cannot be used looks disabled even while held down.
  if (!button->IsInteractable()) return button->disabledColor;
  return button->pressed ? button->pressedColor : button->normalColor;
}

bool UnderCanvas(const engine::GameObject& object) {
  // Starts at the object itself, so one that carries the canvas counts as under it.
  for (const engine::GameObject* o = &object; o; o = o->parent())
    if (o->GetComponent<engine::Canvas>()) return true;
  return false;
}

// Shrinks the rectangle around its centre to the art's width-over-height ratio.
LocalRect KeepAspect(LocalRect r, float aspect) {
  // Also keeps the divisions below away from zero.
  if (aspect <= 0 || r.height() <= 0) return r;
  const float cx = (r.left + r.right) / 2, cy = (r.bottom + r.top) / 2;
  float w = r.width(), h = r.height();
  // A 200 x 100 rectangle with square art (aspect 1) is too wide, as 2 > 1: it becomes 100 x 100,
  // with 50 cut from each side.
  if (w / h > aspect)
    w = h * aspect;
  else
    h = w / aspect;
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

}  // namespace

void SceneRenderer::Draw(engine::Engine& engine) { Draw(LookOfFrame(engine)); }

void SceneRenderer::Draw(const FrameLook& frame) {
  const View& view = frame.view;
  const double seconds = frame.seconds;
  const StaticLayer::Split split = layer_.Plan(frame);
  if (split.useLayer && !split.layerUpToDate) {
    if (layer_.Begin()) {
      // The background is baked in too, so a later Copy stands in for Clear.
      Clear(view);
      for (const engine::GameObject* object : split.baked) DrawObject(*object, view, seconds);
      // Drawing goes to the screen again only after this, so it must come before Copy and the live
      // objects.
      layer_.End();
    } else {  // no drawing into textures here: the frame is drawn whole
      drewOverLayer_ = false;
      Clear(view);
      for (const engine::GameObject* object : frame.order) DrawObject(*object, view, seconds);
      sprites_.EndFrame();
      text_.EndFrame();
      return;
    }
  }
  drewOverLayer_ = split.useLayer;
  if (split.useLayer)
    layer_.Copy();
  else
    Clear(view);
  // Drawn after the layer, hence above all of it; Plan lets an object into the layer only if it
  // covers no live one. With no layer in use, this list is the whole frame.
  for (const engine::GameObject* object : split.live) DrawObject(*object, view, seconds);
  sprites_.EndFrame();
  text_.EndFrame();
}

void SceneRenderer::Clear(const View& view) {
  const SDL_Color bg = ToSdlColor(view.background);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
}

std::vector<CachedTexture> SceneRenderer::HeldTextures() const {
  std::vector<CachedTexture> held = sprites_.textures().Held();
  const std::vector<CachedTexture> text = text_.textures().Held();
  held.insert(held.end(), text.begin(), text.end());
  if (layer_.texture()) held.push_back({layer_.texture(), layer_.width(), layer_.height(), true});
  return held;
}

void SceneRenderer::DrawObject(const engine::GameObject& object, const View& view, double seconds) {
  const engine::Mat4 m = object.transform().LocalToWorld();
  const LocalRect rect = RectOf(object.transform());
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    const engine::Component* c = component.get();
    if (const auto* image = dynamic_cast<const engine::Image*>(c)) {
      // The material matters only by this name; any other leaves the colours alone.
      const bool grey = image->material && image->material->name == "GrayScale";
      DrawPicture(view, m, rect, image->sprite, Multiply(image->color, ButtonTint(object)), grey, image->fillAmount,
                  image->preserveAspect);
    } else if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c)) {
      // A sprite has its own size, centred on the object's origin, and ignores the object's
      // rectangle.
      const LocalRect box{-sprite->size.x / 2, -sprite->size.y / 2, sprite->size.x / 2, sprite->size.y / 2};
      DrawPicture(view, m, box, sprite->sprite, sprite->color, false, 1.0f, false);
    } else if (const auto* label = dynamic_cast<const engine::Label*>(c)) {
      // Font sizes count as they are under a canvas; elsewhere they are divided by
      // kDesignPixelsPerUnit to come out in world units.
      TextStyle style{label->text,  label->fontSize,  UnderCanvas(object) ? 1.0f : 1.0f / engine::kDesignPixelsPerUnit,
                      label->color, label->alignment, label->bold,
                      label->wrap};
      if (label->shrinkToFit) style.minSize = label->minFontSize;
      text_.Draw(view, m, rect, style);
    } else if (const auto* toggle = dynamic_cast<const engine::Toggle*>(c)) {
      DrawSwitch(renderer_, view, *toggle);
    } else if (const auto* field = dynamic_cast<const engine::InputField*>(c)) {
      DrawInputField(renderer_, text_, view, *field, seconds);
    } else if (const auto* line = dynamic_cast<const engine::LineRenderer*>(c)) {
      DrawLine(renderer_, view, *line);
    }
  }
}

void SceneRenderer::DrawPicture(const View& view, const engine::Mat4& m, LocalRect rect, const std::string& sprite,
                                engine::Color color, bool grey, float fill, bool preserveAspect) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  // Leaves before the art is looked up, so an empty bar or a fully transparent picture rasterises
  // nothing.
  if (rect.width() <= 0 || rect.height() <= 0 || fill <= 0 || color.a <= 0) return;
  const CachedTexture* texture = nullptr;
  if (!sprite.empty()) {
    float aspect = 1;
    if (sprites_.Aspect(sprite, &aspect)) {
      // Must come before the size is worked out, so that the raster is asked for at the shrunk
      // size.
      if (preserveAspect) rect = KeepAspect(rect, aspect);
      const engine::Vec2 scale = PixelScale(view, m);
      // Asks for the full width whatever the fill, so a bar that is filling up keeps using one
      // raster.
      texture = sprites_.Get(sprite, rect.width() * scale.x, rect.height() * scale.y, grey);
    }
    // Only a sprite that was named but gave no texture gets here; an empty name means a plain box
    // in its own colour.
    if (!texture) color = kMissingArt;
  }
  // A texture was already asked for in grey, so only a plain box needs its colour turned.
  if (grey && !texture) color = Grey(color);

  // Bars fill from the left: the right part of the picture is cut away.
  const float right = rect.left + rect.width() * fill;
  const engine::Vec2 corners[4] = {WorldToScreen(view, m.TransformPoint({rect.left, rect.bottom, 0})),
                                   WorldToScreen(view, m.TransformPoint({right, rect.bottom, 0})),
                                   WorldToScreen(view, m.TransformPoint({right, rect.top, 0})),
                                   WorldToScreen(view, m.TransformPoint({rect.left, rect.top, 0}))};
  // The texture is cut by the same fraction as the box: with a width of 200 and a fill of 0.25,
  // the left 50 units show the left quarter of the art, unsquashed.
  if (texture)
    DrawTexture(renderer_, corners, color, *texture, {0, 0, fill, 1});
  else
    FillQuad(renderer_, corners, color);
}

}  // namespace frontend
