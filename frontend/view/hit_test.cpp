/*
 * Finds what a press lands on by reading DrawOrder's list backwards, so what is drawn last is
 * tried first. TopCatcherAt stops at the first object that both catches the pointer and contains
 * the point, and ControlOf climbs from there through the parents. A null from the first passes
 * through the second as null.
 */
#include "frontend/view/hit_test.h"

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_handler.h"
#include "frontend/view/draw_order.h"

namespace frontend {

namespace {

bool CatchesPointer(const engine::GameObject& object) {
  if (IsControl(object)) return true;
  const auto* image = object.GetComponent<engine::Image>();
  return image && image->enabled() && image->raycastTarget;
}

bool Contains(const View& view, const engine::GameObject& object, engine::Vec2 screen) {
  const engine::Transform& t = object.transform();
  if (t.size.x <= 0 || t.size.y <= 0) return false;
  engine::Vec2 local;
  // The point is brought into the object's own units, so a turned or scaled object needs no
  // special case. The edges count as inside.
  if (!ScreenToLocal(view, t.LocalToWorld(), screen, &local)) return false;
  const LocalRect r = RectOf(t);
  return local.x >= r.left && local.x <= r.right && local.y >= r.bottom && local.y <= r.top;
}

}  // namespace

// Looks at the enabled flag but not at whether the control is interactable, so a greyed-out button
// still takes the press and keeps it from what lies beneath.
bool IsControl(const engine::GameObject& object) {
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (dynamic_cast<const engine::PointerHandler*>(c.get()) || dynamic_cast<const engine::InputField*>(c.get()))
      return true;
  }
  return false;
}

engine::GameObject* TopCatcherAt(const engine::Scene& scene, const View& view, engine::Vec2 screen) {
  const auto order = DrawOrder(scene);
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (CatchesPointer(**it) && Contains(view, **it, screen)) return *it;
  return nullptr;
}

engine::GameObject* ControlOf(engine::GameObject* object) {
  for (engine::GameObject* o = object; o; o = o->parent())
    if (IsControl(*o)) return o;
  return nullptr;
}

// A plain picture on top has no control above it: it blocks.
engine::GameObject* HitTest(const engine::Scene& scene, const View& view, engine::Vec2 screen) {
  return ControlOf(TopCatcherAt(scene, view, screen));
}

engine::Vec2 ScreenCentreOf(const View& view, const engine::GameObject& object) {
  const engine::Transform& t = object.transform();
  const LocalRect r = RectOf(t);
  // Measured from the pivot: a 100 x 40 object with pivot (0, 0) has its centre at (50, 20).
  const engine::Vec3 centre{(r.left + r.right) / 2, (r.bottom + r.top) / 2, 0};
  return WorldToScreen(view, t.LocalToWorld().TransformPoint(centre));
}

}  // namespace frontend
