/*
 * Keeps the tree of scene objects and the operations that change it. An object is owned by its
 * parent's child list or, without a parent, by the scene's root list, and the raw pointers handed
 * out do not own it. Changes of activity, parent or components end in the scene's Reconcile, which
 * receives the new state. Destroy queues its target with the scene, while DestroyImmediate goes to
 * it directly. Instantiate copies a tree as a new root, repairs its references and then places it.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children and components go first, while this object is still whole.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  // Without a parent the object joins the current engine's scene, so an engine must be running;
  // CreateIn takes the scene explicitly instead.
  Scene& scene = parent ? parent->scene() : Current().scene();
  std::unique_ptr<GameObject> owned(new GameObject(scene, std::move(name)));
  GameObject* raw = owned.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    scene.roots_.push_back(std::move(owned));
  }
  return raw;
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name) {
  std::unique_ptr<GameObject> owned(new GameObject(scene, std::move(name)));
  GameObject* raw = owned.get();
  scene.roots_.push_back(std::move(owned));
  return raw;
}

bool GameObject::activeInHierarchy() const {
  // One inactive object on the way up to the root is enough to make this one inactive.
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  scene_->Reconcile(*this);
}

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

// Returns a snapshot, so a caller can add, move or remove children while looping over it.
std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

// Hands ownership to the caller and leaves parent_ as it was. The caller must put the object into
// a new list, or it is deleted with the returned pointer.
std::unique_ptr<GameObject> GameObject::TakeFromParent() {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  return owned;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // an object cannot go below itself
  // The world values are read while the old parent is still linked, because they depend on the
  // chain above.
  const Mat4 world = transform_.LocalToWorld();
  const Vec3 worldEuler = transform_.eulerAngles();
  const Vec3 worldScale = transform_.lossyScale();
  auto owned = TakeFromParent();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(owned));
  } else {
    scene_->roots_.push_back(std::move(owned));
  }
  if (worldPositionStays) {
    transform_.SetPosition(world.TransformPoint({0, 0, 0}));
    transform_.SetEulerAngles(worldEuler);
    const Vec3 ps = parent ? parent->transform().lossyScale() : Vec3{1, 1, 1};
    // World scale 6 below a parent of scale 2 gives local scale 3. Below a parent of scale 0 no
    // local value can restore it, so 6 is kept as it is.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  // The new ancestors may be active where the old ones were not, or the reverse.
  scene_->Reconcile(*this);
}

int GameObject::siblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  const int current = siblingIndex();
  auto owned = std::move(siblings[static_cast<std::size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  // The index counts positions after the object has been taken out. In A, B, C, moving A to 1
  // leaves B, C and then gives B, A, C; an index of 9 is clamped to 2, the end.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, std::move(owned));
}

void GameObject::SetAsLastSibling() {
  const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  // The size is one past the last valid position once the object is removed, and the clamp brings
  // it back to the end.
  SetSiblingIndex(static_cast<int>(siblings.size()));
}

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  // The path starts at the children, not at this object's own name: "Panel/Title" first finds
  // Panel, then Title below it. An empty path gives this object. Among equal names the first
  // unmarked child is taken, with no return to a later one if the rest of the path fails.
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : current->children_)
      if (c->name_ == head && !c->markedForDestroy_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // The owner is set before Reconcile, which may lead to callbacks that use it. The reference
  // stays valid if they add components, since the vector moves pointers and not the components
  // themselves.
  component->owner_ = this;
  Component& raw = *component;
  components_.push_back(std::move(component));
  scene_->Reconcile(raw);
}

bool GameObject::IsDestroyedComponent(const Component& c) { return c.destroyed_; }

// --- destruction ---

void Destroy(GameObject* object) {
  if (!object || object->markedForDestroy_) return;
  // The mark makes a second Destroy do nothing and hides the object from Find at once, though it
  // still exists until the scene handles its queue.
  object->markedForDestroy_ = true;
  object->scene_->doomedObjects_.emplace_back(object);
}

void Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->gameObject().scene_->doomedComponents_.emplace_back(component);
}

void DestroyImmediate(GameObject* object) {
  if (object) object->scene_->DestroyNow(*object);
}

void DestroyImmediate(Component* component) {
  if (component) component->gameObject().scene_->DestroyNow(*component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The flag is put on a root, so a child first leaves its parent, keeping its place in the world.
  if (object->parent_) object->SetParent(nullptr, true);
  object->persistent_ = true;
}

// --- copies ---

namespace {

GameObject* CopyTree(const GameObject& original, GameObject* parent, CloneMap& map) {
  GameObject* copy = GameObject::Create(original.name(), parent);
  // Originals are paired with their copies, objects and components alike, so that references can
  // be translated afterwards.
  map.Add(&original, copy);
  copy->transform().SetLocalPosition(original.transform().localPosition());
  copy->transform().SetLocalEulerAngles(original.transform().localEulerAngles());
  copy->transform().SetLocalScale(original.transform().localScale());
  copy->transform().size = original.transform().size;
  copy->transform().pivot = original.transform().pivot;
  // The active flag is copied before the components are attached, so they join an object that
  // already has its final own state.
  copy->SetActive(original.activeSelf());
  for (const auto& component : original.components()) {
    auto clone = component->Clone();
    map.Add(component.get(), clone.get());
    copy->AddComponent(std::move(clone));
  }
  for (GameObject* child : original.children()) CopyTree(*child, copy, map);
  return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
  Scene& scene = parent ? parent->scene() : Current().scene();
  Scene::BuildScope build(scene);
  CloneMap map;
  // The copy is built as a root and attached later, so copying an object below itself does not
  // make the walk meet its own copy.
  GameObject* copy = CopyTree(original, nullptr, map);
  // This waits for the whole tree, since a component may refer to an object that is copied after
  // it.
  for (const auto& [from, to] : map.pairs())
    if (auto* component = dynamic_cast<Component*>(to)) component->RemapReferences(map);
  if (parent && !worldPositionStays) {
    // The copied local values are kept: local position (1, 0, 0) stays (1, 0, 0) under the new
    // parent, wherever that is.
    copy->SetParent(parent, false);
    return copy;
  }
  copy->transform().SetPosition(original.transform().position());
  copy->transform().SetEulerAngles(original.transform().eulerAngles());
  // The copy has no parent yet, so the original's world scale can serve as its local scale;
  // SetParent then converts it.
  copy->transform().SetLocalScale(original.transform().lossyScale());
  if (parent) copy->SetParent(parent, true);
  return copy;
}

}  // namespace engine
