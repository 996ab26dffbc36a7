// Moves, scales and rotations of a transform. Each reads its start when it begins and checks
// that the object still lives before every touch, so destroying the object mid-tween is safe.

#include <memory>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

namespace engine {

namespace {

// One placement of a transform: world or local position, scale or Euler angles.
struct Placement {
  Vec3 (Transform::*read)() const;
  void (Transform::*write)(Vec3);
};

constexpr Placement kWorldPosition{&Transform::position, &Transform::SetPosition};
constexpr Placement kLocalPosition{&Transform::localPosition, &Transform::SetLocalPosition};
constexpr Placement kLocalScale{&Transform::localScale, &Transform::SetLocalScale};
constexpr Placement kWorldAngles{&Transform::eulerAngles, &Transform::SetEulerAngles};
constexpr Placement kLocalAngles{&Transform::localEulerAngles, &Transform::SetLocalEulerAngles};

enum class Axis { X, Y, Z };

float& AxisOf(Vec3& v, Axis axis) { return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z; }

// The transform while its object lives, else null.
struct TransformRef {
  Transform* transform;
  Weak<GameObject> owner;
  Transform* get() const { return owner ? transform : nullptr; }
};

TransformRef RefTo(Transform& transform) { return {&transform, Weak<GameObject>(&transform.gameObject())}; }

Tween TweenPlacement(Transform& transform, Placement placement, Vec3 to, float duration) {
  auto from = std::make_shared<Vec3>();
  const TransformRef ref = RefTo(transform);
  TweenPlan plan;
  plan.target = &transform;
  plan.begin = [ref, placement, from] {
    Transform* t = ref.get();
    if (t) *from = (t->*placement.read)();
    return t != nullptr;
  };
  plan.apply = [ref, placement, from, to](float progress) {
    Transform* t = ref.get();
    if (t) (t->*placement.write)(LerpValue(*from, to, progress));
    return t != nullptr;
  };
  return Tween::FromPlan(std::move(plan), duration);
}

// One axis only; the other two keep whatever they have at each update, so another tween may
// drive them at the same time.
Tween TweenAxis(Transform& transform, Placement placement, Axis axis, float to, float duration) {
  auto from = std::make_shared<float>();
  const TransformRef ref = RefTo(transform);
  TweenPlan plan;
  plan.target = &transform;
  plan.begin = [ref, placement, axis, from] {
    Transform* t = ref.get();
    if (!t) return false;
    Vec3 now = (t->*placement.read)();
    *from = AxisOf(now, axis);
    return true;
  };
  plan.apply = [ref, placement, axis, from, to](float progress) {
    Transform* t = ref.get();
    if (!t) return false;
    Vec3 now = (t->*placement.read)();
    AxisOf(now, axis) = LerpValue(*from, to, progress);
    (t->*placement.write)(now);
    return true;
  };
  return Tween::FromPlan(std::move(plan), duration);
}

}  // namespace

Tween Tween::Move(Transform& t, Vec3 to, float duration) { return TweenPlacement(t, kWorldPosition, to, duration); }
Tween Tween::MoveX(Transform& t, float to, float d) { return TweenAxis(t, kWorldPosition, Axis::X, to, d); }
Tween Tween::MoveY(Transform& t, float to, float d) { return TweenAxis(t, kWorldPosition, Axis::Y, to, d); }
Tween Tween::MoveZ(Transform& t, float to, float d) { return TweenAxis(t, kWorldPosition, Axis::Z, to, d); }

Tween Tween::LocalMove(Transform& t, Vec3 to, float d) { return TweenPlacement(t, kLocalPosition, to, d); }
Tween Tween::LocalMoveX(Transform& t, float to, float d) { return TweenAxis(t, kLocalPosition, Axis::X, to, d); }
Tween Tween::LocalMoveY(Transform& t, float to, float d) { return TweenAxis(t, kLocalPosition, Axis::Y, to, d); }
Tween Tween::LocalMoveZ(Transform& t, float to, float d) { return TweenAxis(t, kLocalPosition, Axis::Z, to, d); }

Tween Tween::Scale(Transform& t, Vec3 to, float d) { return TweenPlacement(t, kLocalScale, to, d); }
Tween Tween::Scale(Transform& t, float to, float d) { return TweenPlacement(t, kLocalScale, {to, to, to}, d); }

Tween Tween::Rotate(Transform& t, Vec3 to, float d) { return TweenPlacement(t, kWorldAngles, to, d); }
Tween Tween::LocalRotate(Transform& t, Vec3 to, float d) { return TweenPlacement(t, kLocalAngles, to, d); }

}  // namespace engine
