#pragma once
// One shared instance of a plain object, made on first use.
//
//   class GameCenter : public Vantrel::Singleton<GameCenter> { ... };
//   GameCenter::Instance()->RealtimeServerTimestamp();
//
// The instance is stored before Initialize() runs, so an Initialize() that reads Instance()
// gets the same object. It lives until the process ends (nothing resets it), so a derived
// class keeps no per-run state of its own: it reads the running engine afresh on every call.
// No lock: every caller runs on the engine's main thread.

#include <memory>

namespace Vantrel {

template <typename T>
class Singleton {
 public:
  Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
  virtual ~Singleton() = default;

  // The shared T; made with T's no-argument constructor, then initialised once.
  static T* Instance() {
    if (!_Instance) {
      _Instance = std::make_unique<T>();
      _Instance->Initialize();
    }
    return _Instance.get();
  }

  // Set-up after construction. An override calls this base version first.
  virtual void Initialize() {}

 private:
  static inline std::unique_ptr<T> _Instance;
};

}  // namespace Vantrel
