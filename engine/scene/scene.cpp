/*
 * Owns the root objects and drives the components' life cycle. Reconcile compares each component's
 * flags with its object's active state and sends the Awake, OnEnable or OnDisable that is due, and
 * the Run phases then call Start, Update and LateUpdate. Destruction notifies a whole tree first
 * and only then frees it. Since a callback may change the scene, the phases and the notification
 * walks go over weak snapshots and check each entry again before using it.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

Scene::~Scene() { Clear(); }

// Reads roots_ afresh on each turn, because DestroyNow removes the root and a callback may add or
// remove others.
void Scene::Clear() {
  // Components still hear OnDisable and OnDestroy, so subscribers let go of shared services.
  while (!roots_.empty()) DestroyNow(*roots_.back());
  doomedObjects_.clear();
  doomedComponents_.clear();
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

namespace {
// Testing activeSelf is enough here: the walk starts at the roots and stops at the first inactive
// object, so whatever it reaches has only active ancestors.
void Collect(GameObject* object, bool includeInactive, std::vector<GameObject*>& out) {
  if (!includeInactive && !object->activeSelf()) return;
  out.push_back(object);
  for (GameObject* c : object->children()) Collect(c, includeInactive, out);
}
}  // namespace

std::vector<GameObject*> Scene::AllObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  for (const auto& r : roots_) Collect(r.get(), includeInactive, out);
  return out;
}

// A path is split at its first slash: "Canvas/Panel/Label" looks for "Panel/Label" below each root
// named "Canvas" and takes the first hit. A bare name is searched among inactive objects too and
// has to be unique.
GameObject* Scene::Find(std::string_view pathOrName) const {
  if (pathOrName.find('/') != std::string_view::npos) {
    const auto slash = pathOrName.find('/');
    const std::string_view head = pathOrName.substr(0, slash);
    for (const auto& r : roots_)
      if (r->name() == head)
        if (GameObject* found = r->Find(pathOrName.substr(slash + 1))) return found;
    return nullptr;
  }
  GameObject* match = nullptr;
  for (GameObject* o : AllObjects(true)) {
    if (o->name() != pathOrName) continue;
    if (match) return nullptr;  // not unique
    match = o;
  }
  return match;
}

// The roots to destroy are gathered first, because DestroyNow takes them out of roots_, which
// would upset a loop running over it.
void Scene::Load() {
  std::vector<GameObject*> doomed;
  for (const auto& r : roots_)
    if (!r->persistent()) doomed.push_back(r.get());
  for (GameObject* o : doomed) DestroyNow(*o);
}

// --- life cycle ---

void Scene::Reconcile(Component& c) {
  if (building() || c.destroyed_ || !c.owner_) return;
  const bool active = c.owner_->activeInHierarchy();
  // Awake may destroy the component, so its members are read again only after this reference is
  // checked.
  Weak<Component> alive(&c);
  if (active && !c.awoken_) {
    // Set before the call, so that a Reconcile triggered from inside Awake doesn't run it a second
    // time.
    c.awoken_ = true;
    c.Awake();
    if (!alive) return;
  }
  // enabled_ is read after Awake, so a component that switches it off there gets no OnEnable.
  // enabledNotified_ remembers which call came last, which keeps OnEnable and OnDisable strictly
  // alternating.
  const bool shouldBeEnabled = active && c.enabled_ && !c.destroyed_;
  if (shouldBeEnabled && !c.enabledNotified_) {
    c.enabledNotified_ = true;
    c.OnEnable();
  } else if (!shouldBeEnabled && c.enabledNotified_) {
    c.enabledNotified_ = false;
    engine_->routines().StopAll(c);
    c.OnDisable();
  }
}

// Handles the object's own components before its children, so a parent's Awake and OnEnable come
// before those below it. The object is checked in between because a component's callback may have
// destroyed it.
void Scene::Reconcile(GameObject& object) {
  if (building()) return;
  Weak<GameObject> alive(&object);
  std::vector<Weak<Component>> components;
  for (const auto& c : object.components_) components.emplace_back(c.get());
  for (auto& c : components)
    if (c) Reconcile(*c.get());
  if (!alive) return;
  std::vector<Weak<GameObject>> children;
  for (const auto& c : object.children_) children.emplace_back(c.get());
  for (auto& c : children)
    if (c) Reconcile(*c.get());
}

void Scene::ReconcileAll() {
  std::vector<Weak<GameObject>> roots;
  for (const auto& r : roots_) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (r) Reconcile(*r.get());
}

// With activeOnly false, components on inactive objects and disabled ones are included, which is
// how the quit and pause broadcasts reach them.
std::vector<Weak<Component>> Scene::SnapshotComponents(bool activeOnly) const {
  std::vector<Weak<Component>> out;
  for (GameObject* o : AllObjects(!activeOnly))
    for (const auto& c : o->components_)
      if (!activeOnly || c->isActiveAndEnabled()) out.emplace_back(c.get());
  return out;
}

// A component added during this walk is not in the snapshot and waits for the next call. The state
// is tested again because an earlier Start may have disabled or destroyed a later entry.
void Scene::RunStarts() {
  for (auto& w : SnapshotComponents(true)) {
    Component* c = w.get();
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Scene::RunUpdates() {
  for (auto& w : SnapshotComponents(true)) {
    Component* c = w.get();
    // Requiring started_ keeps a component that appeared after RunStarts from being updated before
    // its Start.
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Scene::RunLateUpdates() {
  for (auto& w : SnapshotComponents(true)) {
    Component* c = w.get();
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
}

void Scene::BroadcastQuit() {
  for (auto& w : SnapshotComponents(false))
    if (Component* c = w.get()) c->OnApplicationQuit();
}

void Scene::BroadcastPause(bool paused) {
  for (auto& w : SnapshotComponents(false))
    if (Component* c = w.get()) c->OnApplicationPause(paused);
}

// --- destruction ---

void Scene::NotifyDestroy(GameObject& object) {
  object.markedForDestroy_ = true;
  std::vector<Weak<Component>> components;
  for (const auto& c : object.components_) components.emplace_back(c.get());
  // Two passes: the object's enabled components all get OnDisable before the first OnDestroy, so
  // no component is destroyed while a sibling still counts as enabled.
  for (auto& w : components) {
    Component* c = w.get();
    if (!c || c->destroyed_) continue;
    if (c->enabledNotified_) {
      c->enabledNotified_ = false;
      engine_->routines().StopAll(*c);
      c->OnDisable();
    }
  }
  for (auto& w : components) {
    Component* c = w.get();
    if (!c || c->destroyed_) continue;
    // Set before OnDestroy, so that destroying the component again from inside the callback
    // returns early and Reconcile leaves it alone.
    c->destroyed_ = true;
    engine_->invokes().CancelAll(*c);
    engine_->routines().StopAll(*c);
    // A component that never had Awake gets no OnDestroy either.
    if (c->awoken_) c->OnDestroy();
  }
  std::vector<Weak<GameObject>> children;
  for (const auto& c : object.children_) children.emplace_back(c.get());
  for (auto& w : children)
    if (GameObject* c = w.get()) NotifyDestroy(*c);
}

void Scene::DestroyNow(GameObject& object) {
  Weak<GameObject> alive(&object);
  NotifyDestroy(object);
  // A callback may already have destroyed this object; touching it then would use freed memory.
  if (!alive) return;
  auto owned = object.TakeFromParent();
  owned.reset();
}

void Scene::DestroyNow(Component& component) {
  if (component.destroyed_) return;
  Weak<Component> alive(&component);
  if (component.enabledNotified_) {
    component.enabledNotified_ = false;
    engine_->routines().StopAll(component);
    component.OnDisable();
  }
  if (!alive) return;
  component.destroyed_ = true;
  engine_->invokes().CancelAll(component);
  if (component.awoken_) component.OnDestroy();
  if (!alive) return;
  auto& list = component.owner_->components_;
  // Erasing the owning pointer frees the component, so the reference must not be used after this.
  std::erase_if(list, [&](const auto& p) { return p.get() == &component; });
}

// Callbacks may queue more work, so the loop repeats until both lists are empty. Each list is
// moved out first, so new entries land in a fresh one. An entry queued twice is skipped the second
// time, because its weak reference then reads null.
void Scene::FlushDestroyed() {
  while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
    auto components = std::move(doomedComponents_);
    doomedComponents_.clear();
    for (auto& w : components)
      if (Component* c = w.get()) DestroyNow(*c);
    auto objects = std::move(doomedObjects_);
    doomedObjects_.clear();
    for (auto& w : objects)
      if (GameObject* o = w.get()) DestroyNow(*o);
  }
}

}  // namespace engine
