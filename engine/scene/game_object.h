#pragma once
// A scene object: a name, an own active flag, a place in the hierarchy, a transform and
// components. Objects own their children and components.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace engine {

class Component;
class Scene;
class GameObject;
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
void DontDestroyOnLoad(GameObject* object);

class GameObject : public Object {
 public:
  // Makes an empty active object, last child of `parent` or a root of the current scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Makes an empty root object in a given scene (a template library, say).
  static GameObject* CreateIn(Scene& scene, std::string name);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  // Moves this object to the end of `parent`'s children (a root when null). With
  // worldPositionStays the world position is kept, else the local one.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int index) const;
  std::vector<GameObject*> children() const;
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Child by path of names below this object ("Panel/Label"); inactive children included.
  GameObject* Find(std::string_view path) const;
  // Names from the scene root down to this object, joined with '/'.
  std::string Path() const;

  // Survives the next scene load (only roots can; a child is moved to the root first).
  bool persistent() const { return persistent_; }

  // --- components ---
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Takes a ready-made component (a copy, say) and attaches it.
  Component* AddComponent(std::unique_ptr<Component> component);
  // First component of type T on this object; null when none.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // First T on this object or below, depth first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;
  friend GameObject* Instantiate(const GameObject&, GameObject*, bool);
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DestroyImmediate(GameObject*);
  friend void DestroyImmediate(Component*);
  friend void DontDestroyOnLoad(GameObject*);

  GameObject(Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> component);
  static bool IsDestroyedComponent(const Component& c);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
  // Detaches from the current parent (or the scene's roots) and hands over ownership.
  std::unique_ptr<GameObject> TakeFromParent();

  Scene* scene_;
  std::string name_;
  bool activeSelf_ = true;
  bool persistent_ = false;
  bool markedForDestroy_ = false;
  GameObject* parent_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys the object (with its children and components) at the end of the frame.
void Destroy(GameObject* object);
// Destroys the component at the end of the frame.
void Destroy(Component* component);
// Destroys at once: disable and destroy notifications, then the memory is gone.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Marks a root object (its children with it) to survive scene loads.
void DontDestroyOnLoad(GameObject* object);

// Maps the objects and components of an original tree to their copies.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }
  Object* Find(const Object* original) const {
    for (const auto& [from, to] : pairs_)
      if (from == original) return to;
    return nullptr;
  }
  // Points `ref` at the copy when it points into the copied tree; leaves it otherwise.
  template <typename T>
  void Remap(T*& ref) const {
    if (auto* copy = Find(ref)) ref = static_cast<T*>(copy);
  }
  const std::vector<std::pair<const Object*, Object*>>& pairs() const { return pairs_; }

 private:
  std::vector<std::pair<const Object*, Object*>> pairs_;
};

// A fresh copy of `original` with its children and components. Without a parent it is a
// root at the original's world placement; under `parent` it keeps the original's local
// placement, or its world placement when worldPositionStays. References inside the tree are
// moved to the copies; the components get Awake and OnEnable once the whole tree is in place.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);

}  // namespace engine

#include "engine/scene/component.h"

namespace engine {

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroyedComponent(*c)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroyedComponent(*c)) out.push_back(t);
  return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (const auto& c : children_)
    if (auto* t = c->template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto* t : GetComponents<T>()) out.push_back(t);
  for (const auto& c : children_) c->CollectInChildren(out, includeInactive);
}

}  // namespace engine
