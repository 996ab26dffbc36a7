#pragma once
// What a tween animates, as two functions of the tween's progress. The library builds one
// for every kind of tween; Tween::FromPlan takes one for anything else.

#include <functional>

namespace engine {

struct TweenPlan {
  // Called once, when the tween begins (after its delay, at its first update): records start
  // values such as "the position the object has now". May be empty.
  std::function<bool()> begin;
  // Shows eased progress t (0 at the start, exactly 1 at the end). Called every update.
  std::function<bool(float t)> apply;
  // Both return false when the thing animated is gone; the tween then stops without completing.

  const void* target = nullptr;  // what KillTweensOf finds the tween by (null: nothing)
};

}  // namespace engine
