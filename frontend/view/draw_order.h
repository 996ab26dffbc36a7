#pragma once
// The order in which the scene is drawn (and, backwards, hit by the pointer): first the world
// objects, stable-sorted by their renderer's sortingOrder (hierarchy order breaks ties), then
// each canvas with its whole tree, canvases stable-sorted by Canvas::sortingOrder. Within a
// tree, parents come before children and siblings in order. Only objects active in the
// hierarchy are listed.

#include <vector>

#include "engine/scene/scene.h"

namespace frontend {

std::vector<engine::GameObject*> DrawOrder(const engine::Scene& scene);

}  // namespace frontend
