#pragma once
// A component: behaviour attached to a scene object. The engine calls, in this order:
//   Awake      once, the first time its object is active in the hierarchy
//   OnEnable   every time it becomes enabled and its object active in the hierarchy
//   Start      once, before its first Update
//   Update / LateUpdate   every frame while enabled and active
//   OnDisable  every time it stops being enabled-and-active (also just before destruction)
//   OnDestroy  once, when it or its object is destroyed
// OnApplicationQuit and OnApplicationPause reach every component, active or not.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Transform;
class CloneMap;
class Component;
void Destroy(Component* component);

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies settings and invokable methods, not life-cycle state
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Type name as the scene dump and the singleton bases show it ("AlertView").
  virtual std::string_view TypeName() const = 0;
  // Fields as an inspector shows them; references to scene objects are given as object paths.
  virtual void InspectorFields(nlohmann::json& out) const;
  // A fresh copy for Instantiate; ENGINE_COMPONENT writes it.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // After a copy, points references into the copied tree at the copies.
  virtual void RemapReferences(const CloneMap&) {}

  // --- life cycle, for derived classes ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // --- delayed calls by method name ---
  // Invoke("MakeResultLines", 3.5f) calls the method registered under that name after 3.5
  // seconds of game time. Calls go on while the object is inactive and end with the component.
  void Invoke(const std::string& methodName, float delaySeconds);
  void InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(const std::string& methodName);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& methodName) const;
  // Runs a registered method now; false when no method has that name.
  bool CallMethod(const std::string& methodName);

  // --- timed routines ---
  // Runs the routine up to its first wait at once; it is stopped when this component is
  // disabled or destroyed.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  template <typename T>
  T* GetComponent() const;

 protected:
  // Makes a method callable by name. Registered in the constructor, so copies keep it.
  template <typename Derived>
  void RegisterMethod(std::string name, void (Derived::*method)()) {
    methods_[std::move(name)] = [method](Component& self) { (static_cast<Derived&>(self).*method)(); };
  }

 private:
  friend class GameObject;
  friend class Scene;
  friend void Destroy(Component*);
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not since
  bool destroyed_ = false;
  std::unordered_map<std::string, std::function<void(Component&)>> methods_;
};

// Declares the type name and the copy of a component class; put it first in the class body.
#define ENGINE_COMPONENT(Type)                                                                          \
 public:                                                                                                \
  static constexpr std::string_view kTypeName = #Type;                                                  \
  std::string_view TypeName() const override { return kTypeName; }                                      \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
                                                                                                        \
 private:

}  // namespace engine

#include "engine/scene/game_object.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace engine
