#pragma once
// The find-or-make path shared by the scene singleton bases (SceneSingleton<T> and the
// back-aware panels' base): an instance already held, else an active T in the scene, else a
// copy of the resource template named after T, else a fresh empty object carrying a T.
//
// T is a scene component declared with ENGINE_COMPONENT, so T::kTypeName is its type name.

#include <mutex>
#include <string>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

// `instance` is the base's static field (a destroyed component reads as absent), `lock` its
// per-type lock, held over the whole path. While the application quits nothing is made: the
// result is what the scene search finds, possibly null.
//
// The lock is recursive because the path runs T's Awake (on a copy or a new component), and
// an Awake that reads Instance() must find the object being made instead of waiting on itself.
template <typename T>
T* FindOrMakeSceneSingleton(engine::Weak<T>& instance, std::recursive_mutex& lock, bool applicationIsQuitting) {
  std::lock_guard<std::recursive_mutex> guard(lock);
  if (instance) return instance.get();

  engine::Engine& engine = engine::Current();
  instance = engine.scene().FindObjectOfType<T>();
  if (instance || applicationIsQuitting) return instance.get();

  const std::string typeName(T::kTypeName);
  engine::GameObject* made = engine.resources().Instantiate(typeName);
  if (made) {
    instance = made->GetComponent<T>();
  } else {
    made = engine::GameObject::Create(typeName);
    instance = made->AddComponent<T>();
  }
  made->SetName("(singleton) " + typeName);
  engine::DontDestroyOnLoad(made);
  return instance.get();
}
