#pragma once
// The loaded scene: its root objects, the search for components, and the frame phases that
// call the components' life cycle. Changing the scene while it is walked is safe: walks run
// over snapshots of weak references, and Destroy waits for the end of the frame.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(&engine) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Engine& engine() const { return *engine_; }

  std::vector<GameObject*> rootObjects() const;
  // Every object, parents before children, in sibling order (the drawing order).
  std::vector<GameObject*> AllObjects(bool includeInactive = true) const;

  // First component of type T on an object active in the hierarchy; null when none.
  template <typename T>
  T* FindObjectOfType() const {
    for (auto* object : AllObjects(false))
      if (auto* t = object->GetComponent<T>()) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto* object : AllObjects(false))
      for (auto* t : object->GetComponents<T>()) out.push_back(t);
    return out;
  }
  // An object by path from a root ("Canvas/MainPanel/SpinButton"), or by a name that only one
  // object in the scene carries. Null when nothing or more than one object matches.
  GameObject* Find(std::string_view pathOrName) const;

  // Loads a new scene: every root not marked to survive is destroyed at once.
  void Load();
  // Destroys every object, survivors included (the end of the game or of a test).
  void Clear();

  // While building (a scene, a template copy), Awake/OnEnable wait until the outermost
  // build ends, so that fields are wired before a component sees them.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene) : scene_(&scene) { ++scene_->buildDepth_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    ~BuildScope() {
      if (--scene_->buildDepth_ == 0) scene_->ReconcileAll();
    }

   private:
    Scene* scene_;
  };
  bool building() const { return buildDepth_ > 0; }

  // --- frame phases, called by Engine::Step ---
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();
  void BroadcastQuit();
  void BroadcastPause(bool paused);

  // Brings the life-cycle calls of an object's tree (or one component) in line with its
  // active and enabled state: Awake, OnEnable or OnDisable as needed.
  void Reconcile(GameObject& object);
  void Reconcile(Component& component);
  void ReconcileAll();

 private:
  friend class GameObject;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DestroyImmediate(GameObject*);
  friend void DestroyImmediate(Component*);
  friend void DontDestroyOnLoad(GameObject*);

  std::vector<Weak<Component>> SnapshotComponents(bool activeOnly) const;
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void NotifyDestroy(GameObject& object);

  Engine* engine_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Weak<GameObject>> doomedObjects_;
  std::vector<Weak<Component>> doomedComponents_;
  int buildDepth_ = 0;
};

}  // namespace engine
