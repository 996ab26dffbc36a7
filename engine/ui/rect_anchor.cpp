/*
 * Ties a rectangle to fractions of its parent's rectangle through stored corner offsets. Attach
 * measures those offsets from the object's present place, and Resolve runs the same sums backwards
 * against the parent's actual size to set the object's size and position. ResolveTree repeats this
 * down a whole tree.
 */
#include "engine/ui/rect_anchor.h"

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/inspector.h"

namespace engine {

namespace {

// The bottom-left corner of a rectangle of `size` around `pivot`, in its own units.
Vec2 BottomLeft(Vec2 size, Vec2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y}; }

// An anchor is a fraction of the rectangle: in a 1080 x 1920 parent with a centred pivot the
// corner is (-540, -960), and anchor (1, 0.5) gives (540, 0).
Vec2 Point(Vec2 bottomLeft, Vec2 size, Vec2 anchor) {
  return {bottomLeft.x + anchor.x * size.x, bottomLeft.y + anchor.y * size.y};
}

}  // namespace

// parentSize is the size the present placement is measured against. It may differ from the
// parent's own size, which the closing Resolve uses, so the object can move or stretch here.
RectAnchor* RectAnchor::Attach(GameObject& object, AnchorSpan span, Vec2 parentSize) {
  const GameObject* parent = object.parent();
  const Vec2 parentPivot = parent ? parent->transform().pivot : Vec2{0.5f, 0.5f};
  const Vec2 parentCorner = BottomLeft(parentSize, parentPivot);
  const Transform& t = object.transform();
  const Vec3 at = t.localPosition();
  const Vec2 corner = BottomLeft(t.size, t.pivot);
  const Vec2 min{at.x + corner.x, at.y + corner.y};
  const Vec2 max{min.x + t.size.x, min.y + t.size.y};
  const Vec2 from = Point(parentCorner, parentSize, span.min);
  const Vec2 to = Point(parentCorner, parentSize, span.max);

  auto* anchor = object.GetComponent<RectAnchor>();
  if (!anchor) anchor = object.AddComponent<RectAnchor>();
  anchor->anchorMin = span.min;
  anchor->anchorMax = span.max;
  // A 200-wide rectangle centred at x = 400 in a 1080-wide parent, anchored at 1 on both sides,
  // stores 300 - 540 = -240 and 500 - 540 = -40. In a 1200-wide parent it then spans 360 to 560,
  // still 40 from the right edge.
  anchor->offsetMin = {min.x - from.x, min.y - from.y};
  anchor->offsetMax = {max.x - to.x, max.y - to.y};
  anchor->Resolve();
  return anchor;
}

void RectAnchor::Resolve() {
  const GameObject* parent = gameObject().parent();
  if (!parent) return;
  const Transform& p = parent->transform();
  if (p.size.x <= 0 || p.size.y <= 0) return;  // not laid out yet
  const Vec2 parentCorner = BottomLeft(p.size, p.pivot);
  const Vec2 from = Point(parentCorner, p.size, anchorMin);
  const Vec2 to = Point(parentCorner, p.size, anchorMax);
  const Vec2 min{from.x + offsetMin.x, from.y + offsetMin.y};
  const Vec2 max{to.x + offsetMax.x, to.y + offsetMax.y};

  Transform& t = transform();
  t.size = {max.x - min.x, max.y - min.y};
  const float z = t.localPosition().z;
  // The local position is where the pivot lies, so the pivot's share of the new size is added to
  // the corner; z is kept.
  t.SetLocalPosition({min.x + t.pivot.x * t.size.x, min.y + t.pivot.y * t.size.y, z});
}

void RectAnchor::ResolveTree(GameObject& root) {
  for (RectAnchor* anchor : root.GetComponents<RectAnchor>()) anchor->Resolve();
  // Children come after their parent because they read its size, which may just have changed.
  for (int i = 0; i < root.childCount(); ++i) ResolveTree(*root.child(i));
}

void RectAnchor::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["anchorMin"] = ToJson(anchorMin);
  out["anchorMax"] = ToJson(anchorMax);
  out["offsetMin"] = ToJson(offsetMin);
  out["offsetMax"] = ToJson(offsetMax);
}

}  // namespace engine
