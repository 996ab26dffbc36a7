#pragma once
// Anchors of a user-interface rectangle, as mobile UI toolkits have them: the rectangle's
// corners follow points of its parent's rectangle, so a layout written for the 1080 x 1920
// design screen holds on any screen shape.
//
// anchorMin and anchorMax are points of the parent's rectangle (0, 0 its bottom left, 1, 1 its
// top right); offsetMin and offsetMax are the distances, in the parent's units, from them to
// the rectangle's bottom-left and top-right corners. Equal anchors pin a fixed-size rectangle
// to one point (the top centre, say); anchors apart stretch it with the parent.
//
// Resolving sets the object's size and local x, y (the pivot is kept). The canvas resolves
// every anchor below it, parents first, whenever the screen changes size (canvas.h); between
// resolutions the object may be moved freely (a tween), and the next one puts it back.
//
// The easy way in is Attach: place the object as for the design screen, then attach it to the
// parent's edges; at the design size nothing moves.
//
//   panels::Place("SpinPanel", root, {0, -790, 0}, {1080, 340});
//   engine::RectAnchor::Attach(*spin, engine::anchors::kBottom, {1080, 1920});

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

struct AnchorSpan {
  Vec2 min, max;
};

namespace anchors {
inline constexpr AnchorSpan kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr AnchorSpan kTop{{0.5f, 1}, {0.5f, 1}};
inline constexpr AnchorSpan kBottom{{0.5f, 0}, {0.5f, 0}};
inline constexpr AnchorSpan kStretch{{0, 0}, {1, 1}};  // follows every edge of the parent
}  // namespace anchors

class RectAnchor : public Component {
  ENGINE_COMPONENT(RectAnchor)
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 offsetMin{}, offsetMax{};

  // Anchors `object` to `span` of its parent so that, inside a parent of `parentSize`, it stays
  // exactly where it is now; resolved against the parent's present size at once.
  static RectAnchor* Attach(GameObject& object, AnchorSpan span, Vec2 parentSize);

  // Places the object in its parent's rectangle now.
  void Resolve();
  // Resolves every anchor at or below `root`, parents first; objects hidden or not.
  static void ResolveTree(GameObject& root);

  void InspectorFields(nlohmann::json& out) const override;
};

}  // namespace engine
