#pragma once
// One shared instance of a scene component, found in the scene or made on first use.
//
//   class AlertView : public SceneSingleton<AlertView> {
//     ENGINE_COMPONENT(AlertView)
//     ...
//   };
//   AlertView::Instance()->Show(...);
//
// Instance() gives the held instance; else the first active AlertView in the scene (which
// keeps its own name); else a copy of the resource template "AlertView", else a new empty
// object with an AlertView. A made object is named "(singleton) AlertView" and survives scene
// loads. A destroyed instance counts as absent, so the next read finds or makes another.
// Once the application quits nothing is made any more and Instance() may give null.
// Two T in the scene are not detected: the search picks one, the other runs unregistered.

#include <atomic>
#include <mutex>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "foundation/FindOrMakeSceneSingleton.h"

template <typename T>
class SceneSingleton : public engine::Component {
 public:
  static T* Instance() { return FindOrMakeSceneSingleton<T>(_instance, _lock, applicationIsQuitting); }

  // A derived class that overrides this calls the base version too.
  void OnApplicationQuit() override { applicationIsQuitting = true; }
  // Destroying the object leaves _instance alone: the weak reference reads as absent by itself.

  static inline engine::Weak<T> _instance;   // null until found or made
  static inline std::recursive_mutex _lock;  // guards the find-or-make path; one per T
  // Set at quit and never cleared; atomic because callers on other threads read it.
  static inline std::atomic<bool> applicationIsQuitting = false;
};
