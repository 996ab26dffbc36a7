/*
 * Wraps a tween in a polled condition that holds its own Tween handle.
 */
#include "engine/tween/wait_for_completion.h"

#include <utility>

namespace engine {

WaitAwaiter WaitForCompletion(Tween tween) {
  return WaitUntilCondition([tween = std::move(tween)] { return !tween.IsActive() || tween.IsComplete(); });
}

}  // namespace engine
