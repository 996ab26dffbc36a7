/*
 * Flattens the scene into one list from back to front. CollectWorld walks down from the roots and
 * splits the active objects into world objects and canvases; both lists are stable-sorted, and
 * CollectTree then unfolds each canvas behind the world objects. An inactive object ends its
 * branch in both walks.
 */
#include "frontend/view/draw_order.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/sprite_renderer.h"

namespace frontend {

namespace {

struct Layered {
  int order;
  engine::GameObject* object;
};

// A sprite's order wins over a line's; an object with neither sorts at 0.
int RendererOrder(const engine::GameObject& object) {
  if (const auto* s = object.GetComponent<engine::SpriteRenderer>()) return s->sortingOrder;
  if (const auto* l = object.GetComponent<engine::LineRenderer>()) return l->sortingOrder;
  return 0;
}

void CollectTree(engine::GameObject* object, std::vector<engine::GameObject*>& out) {
  if (!object->activeSelf()) return;
  out.push_back(object);
  for (engine::GameObject* child : object->children()) CollectTree(child, out);
}

// Walks the world part; a canvas found on the way is set aside with its tree.
void CollectWorld(engine::GameObject* object, std::vector<Layered>& world, std::vector<Layered>& canvases) {
  if (!object->activeSelf()) return;
  // A disabled canvas is treated as a plain world object, and so are its children.
  if (const auto* canvas = object->GetComponent<engine::Canvas>(); canvas && canvas->enabled()) {
    canvases.push_back({canvas->sortingOrder, object});
    // CollectTree lists the children later. It ignores canvases, so one nested in another keeps
    // its place in the tree.
    return;
  }
  world.push_back({RendererOrder(*object), object});
  for (engine::GameObject* child : object->children()) CollectWorld(child, world, canvases);
}

}  // namespace

std::vector<engine::GameObject*> DrawOrder(const engine::Scene& scene) {
  std::vector<Layered> world, canvases;
  for (engine::GameObject* root : scene.rootObjects()) CollectWorld(root, world, canvases);
  const auto byOrder = [](const Layered& a, const Layered& b) { return a.order < b.order; };
  // The sort is flat: a child with order -1 comes before its parent at 0.
  std::stable_sort(world.begin(), world.end(), byOrder);
  std::stable_sort(canvases.begin(), canvases.end(), byOrder);

  std::vector<engine::GameObject*> out;
  for (const Layered& w : world) out.push_back(w.object);
  for (const Layered& c : canvases) CollectTree(c.object, out);
  return out;
}

}  // namespace frontend
