#pragma once
// A back-aware panel that is also a scene singleton:
//
//   class NoticeBoard : public BackButtonSupportSingleton<NoticeBoard> {
//     ENGINE_COMPONENT(NoticeBoard)
//   };
//   NoticeBoard::Instance()->gameObject().SetActive(true);
//
// Instance() finds or makes the panel as SceneSingleton<T> does (the held one, else an
// active T in the scene, else a copy of the template named after T, else a new empty object
// "(singleton) T" that survives scene loads), with one difference: once the application has
// begun to quit it returns what it holds, possibly null, without searching the scene.
// Destroying the panel leaves _instance alone; the weak reference reads as absent by itself.

#include <atomic>
#include <mutex>

#include "engine/scene/object.h"
#include "foundation/FindOrMakeSceneSingleton.h"
#include "ui/BackButtonSupportBehaviour.h"

template <typename T>
class BackButtonSupportSingleton : public BackButtonSupportBehaviour {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      std::lock_guard<std::recursive_mutex> guard(_lock);
      return _instance.get();
    }
    return FindOrMakeSceneSingleton<T>(_instance, _lock, false);
  }

  // A derived class that overrides this calls the base version too.
  void OnApplicationQuit() override { applicationIsQuitting = true; }

  static inline engine::Weak<T> _instance;   // null until found or made
  static inline std::recursive_mutex _lock;  // guards the find-or-make path; one per T
  // Set at quit and never cleared; atomic because callers on other threads read it.
  static inline std::atomic<bool> applicationIsQuitting = false;
};
