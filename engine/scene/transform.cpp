/*
 * Derives world placement from local values by following the owner's parent chain on each call;
 * nothing is cached, so a moved parent shows at once. Setters convert the world value back into
 * the parent's space and store only the local one. The hierarchy methods forward to the owning
 * GameObject, which holds the real tree.
 */
#include "engine/scene/transform.h"

#include "engine/scene/game_object.h"

namespace engine {

// The parent's matrix stands on the left, so a point goes through the local placement first and
// then through each ancestor up to the root.
Mat4 Transform::LocalToWorld() const {
  const GameObject* parent = owner_->parent();
  return parent ? parent->transform().LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const { return LocalToWorld().TransformPoint({0, 0, 0}); }

// Under an unrotated, unscaled parent at x = 10, a world x of 12 is stored as local 2.
void Transform::SetPosition(Vec3 world) {
  const GameObject* parent = owner_->parent();
  localPosition_ = parent ? parent->transform().WorldToLocal().TransformPoint(world) : world;
}

Vec3 Transform::eulerAngles() const {
  const GameObject* parent = owner_->parent();
  return parent ? parent->transform().eulerAngles() + localEuler_ : localEuler_;
}

// Undoes the sum in eulerAngles: with the parent at 30 degrees, a world angle of 50 is stored as
// 20.
void Transform::SetEulerAngles(Vec3 world) {
  const GameObject* parent = owner_->parent();
  localEuler_ = parent ? world - parent->transform().eulerAngles() : world;
}

// Multiplies axis by axis and ignores rotation: a parent scale of 2 and a local scale of 3 give 6.
Vec3 Transform::lossyScale() const {
  const GameObject* parent = owner_->parent();
  if (!parent) return localScale_;
  const Vec3 p = parent->transform().lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::GetChild(int index) const {
  GameObject* c = owner_->child(index);
  return c ? &c->transform() : nullptr;
}

void Transform::SetAsLastSibling() { owner_->SetAsLastSibling(); }
void Transform::SetAsFirstSibling() { owner_->SetAsFirstSibling(); }
void Transform::SetSiblingIndex(int index) { owner_->SetSiblingIndex(index); }
int Transform::GetSiblingIndex() const { return owner_->siblingIndex(); }

}  // namespace engine
