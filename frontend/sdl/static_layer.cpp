/*
 * Decides each frame which objects can come from a texture drawn earlier, and keeps that texture.
 * Plan compares every object's look with the frame before, sorts the objects into baked and live,
 * and sums up the baked part in a key. If the layer is wanted but out of date, the caller draws
 * the baked objects between Begin and End, and End records the key they were planned under; Copy
 * then puts the texture on the screen. Begin and End therefore belong to the latest Plan.
 */
#include "frontend/sdl/static_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/toggle.h"
#include "frontend/view/frame_signature.h"

namespace frontend {

namespace {

// Fewer unchanged objects than this are not worth a texture of the screen's size.
constexpr std::size_t kLeastBaked = 8;
// Pixels around what an object covers: filtering reaches a pixel beyond a picture's edge.
constexpr float kMargin = 3;

// An upright box in screen pixels. It starts inside out, so the first point added sets all four
// sides, and a box without points is empty and overlaps nothing, not even `everywhere`.
struct Box {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  bool everywhere = false;

  bool empty() const { return !everywhere && left > right; }
  void Add(engine::Vec2 p) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  bool Overlaps(const Box& o) const {
    if (empty() || o.empty()) return false;
    if (everywhere || o.everywhere) return true;
    // Both boxes grow by the margin, so gaps under 6 pixels count as touching: a box ending at 100
    // overlaps one starting at 105 but not one starting at 106.
    return left - kMargin < o.right + kMargin && o.left - kMargin < right + kMargin &&
           top - kMargin < o.bottom + kMargin && o.top - kMargin < bottom + kMargin;
  }
};

// Takes all four corners because a turned rectangle may have its extremes at any of them.
void AddRect(Box& box, const View& view, const engine::Mat4& m, LocalRect r) {
  for (const engine::Vec3 corner : {engine::Vec3{r.left, r.bottom, 0}, engine::Vec3{r.right, r.bottom, 0},
                                    engine::Vec3{r.right, r.top, 0}, engine::Vec3{r.left, r.top, 0}})
    box.Add(WorldToScreen(view, m.TransformPoint(corner)));
}

// Where on screen the object may draw: its rectangle for pictures, text and controls (text
// stays inside its rectangle, shrunk to fit), its box for a sprite; lines anywhere.
Box Covered(const engine::GameObject& object, const View& view) {
  Box box;
  const engine::Mat4 m = object.transform().LocalToWorld();
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    const engine::Component* c = component.get();
    if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c)) {
      AddRect(box, view, m, {-sprite->size.x / 2, -sprite->size.y / 2, sprite->size.x / 2, sprite->size.y / 2});
    } else if (dynamic_cast<const engine::LineRenderer*>(c)) {
      box.everywhere = true;
    } else if (const auto* label = dynamic_cast<const engine::Label*>(c)) {
      LocalRect r = RectOf(object.transform());
      if (!label->shrinkToFit || !label->wrap) {  // may run past its rectangle: half again each way
        const float w = r.width() / 2, h = r.height() / 2;
        r = {r.left - w, r.bottom - h, r.right + w, r.top + h};
      }
      AddRect(box, view, m, r);
    } else if (dynamic_cast<const engine::Image*>(c) || dynamic_cast<const engine::Toggle*>(c) ||
               dynamic_cast<const engine::InputField*>(c)) {
      AddRect(box, view, m, RectOf(object.transform()));
    }
  }
  return box;
}

// Each step works on the result of the last, so the order of the values counts as well as the
// values.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) { return (hash ^ value) * 0x100000001B3ull + 0x9E37u; }

}  // namespace

StaticLayer::~StaticLayer() {
  if (texture_) SDL_DestroyTexture(texture_);
}

StaticLayer::Split StaticLayer::Plan(const FrameLook& frame) {
  const View& view = frame.view;
  Split split;
  std::unordered_map<const engine::GameObject*, std::uint64_t> looks;
  std::vector<Box> liveBoxes;
  std::uint64_t key = 0xCBF29CE484222325ull;
  key = Mix(key, static_cast<std::uint64_t>(view.width) << 32 | static_cast<std::uint64_t>(view.height));
  const float backdrop[4] = {view.background.r, view.background.g, view.background.b, view.background.a};
  for (const float channel : backdrop) key = Mix(key, static_cast<std::uint64_t>(channel * 65535));
  for (std::size_t i = 0; i < frame.order.size(); ++i) {
    const engine::GameObject* object = frame.order[i];
    const std::uint64_t look = frame.objectLooks[i];
    looks[object] = look;
    const auto before = lastLook_.find(object);
    const bool still = before != lastLook_.end() && before->second == look;
    // Worked out for unchanged objects too, since something moving may lie beneath them.
    const Box box = Covered(*object, view);
    // The layer lies under everything live, so an unchanged object above a live one must be drawn
    // live as well, or it would sink below it. Its own box then joins the list and can pull in
    // objects further up.
    const bool under = std::any_of(liveBoxes.begin(), liveBoxes.end(), [&](const Box& b) { return b.Overlaps(box); });
    if (still && !under) {
      split.baked.push_back(object);
      // Only baked looks enter the key, so live objects may change every frame without making the
      // layer stale.
      key = Mix(key, look);
    } else {
      split.live.push_back(object);
      if (!box.empty()) liveBoxes.push_back(box);
    }
  }
  // Replaced whole, so an object that misses a frame counts as changed when it returns.
  lastLook_ = std::move(looks);
  // Asks for the same key two frames running, so that a short pause does not cost a bake. If nine
  // objects hold still from frame 1, frame 1 has no looks to compare, frame 2 only notes the key,
  // frame 3 bakes and frame 4 just copies.
  split.useLayer = split.baked.size() >= kLeastBaked && key == planned_;
  split.layerUpToDate = split.useLayer && key == held_ && texture_ && width_ == static_cast<int>(view.width) &&
                        height_ == static_cast<int>(view.height);
  planned_ = key;
  pendingKey_ = key;
  // Drops the split and hands back every object as live, in drawing order.
  if (!split.useLayer) return Split{false, false, {}, {frame.order.begin(), frame.order.end()}};
  return split;
}

bool StaticLayer::Begin() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (!texture_ || w != width_ || h != height_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    width_ = w, height_ = h;
    // A new texture has no picture yet, so the old key must not vouch for it.
    held_ = 0;
    if (!texture_) return false;
    // The copy then replaces what is on the screen, whatever alpha the baked pixels have.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  return SDL_SetRenderTarget(renderer_, texture_) == 0;
}

void StaticLayer::End() {
  SDL_SetRenderTarget(renderer_, nullptr);
  held_ = pendingKey_;
}

void StaticLayer::Copy() {
  // Source and target are the same rectangle, so pixels go across one to one.
  const SDL_Rect all{0, 0, width_, height_};
  SDL_RenderCopy(renderer_, texture_, &all, &all);
}

}  // namespace frontend
