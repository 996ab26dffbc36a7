#pragma once
// A probe for laying out the scene: logs its object's world position. Nothing in the game
// calls it; hook it to a button while arranging a screen.

#include "engine/scene/component.h"

class DebugWorldPosition : public engine::Component {
  ENGINE_COMPONENT(DebugWorldPosition)
 public:
  void ShowPosition();  // "pos -> x1.5, y-->2, z -->0"
};
