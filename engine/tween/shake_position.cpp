// The position shake of a transform: a ShakePath laid over the local position it begins at.

#include <memory>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

namespace engine {

Tween Tween::ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
  return ShakePosition(transform, ShakeOptions{duration, strength, vibrato, randomness, snapping, fadeOut});
}

Tween Tween::ShakePosition(Transform& transform, const ShakeOptions& options) {
  struct Shake {
    Vec3 start;
    ShakePath path;
  };
  auto shake = std::make_shared<Shake>();
  Transform* const shaken = &transform;
  const Weak<GameObject> owner(&transform.gameObject());
  TweenPlan plan;
  plan.target = &transform;
  // The path is drawn when the shake begins and kept, so a restart shakes the same way again.
  plan.begin = [shake, shaken, owner, options] {
    if (!owner) return false;
    shake->start = shaken->localPosition();
    shake->path = ShakePath(options, Current().random());
    return true;
  };
  plan.apply = [shake, shaken, owner](float t) {
    if (!owner) return false;
    shaken->SetLocalPosition(shake->start + shake->path.OffsetAt(t));
    return true;
  };
  return FromPlan(std::move(plan), options.duration).SetEase(Ease::Linear);
}

}  // namespace engine
