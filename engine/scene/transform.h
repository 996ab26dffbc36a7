#pragma once
// Placement of a scene object relative to its parent: position, rotation (Euler degrees),
// scale, and for user-interface objects the size of their rectangle (canvas units).

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  // World placement, through every parent.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 eulerAngles() const;  // sum of the Euler angles up the chain (exact for one-axis rotations)
  void SetEulerAngles(Vec3 world);
  Vec3 lossyScale() const;

  Mat4 LocalMatrix() const { return Mat4::Trs(localPosition_, localEuler_, localScale_); }
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }

  // Rectangle of a user-interface object around its pivot, in local units (0 x 0: none).
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};

  // Hierarchy, the way the game reads it from a transform.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void SetSiblingIndex(int index);
  int GetSiblingIndex() const;

 private:
  GameObject* owner_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
