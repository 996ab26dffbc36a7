#pragma once
// Base of everything that lives in a scene (objects and their components), and the weak
// reference that reads as null once its target is destroyed, as the game's checks expect.

#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object() = default;
  Object(const Object&) : Object() {}  // a copy is a new object with a life of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { *alive_ = false; }

  bool IsAlive() const { return *alive_; }
  std::weak_ptr<bool> AliveToken() const { return alive_; }

 protected:
  void MarkDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Holds a scene object or component without owning it; get() is null after it was destroyed.
template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target) { Reset(target); }  // NOLINT: converts like a pointer on purpose

  void Reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? target->AliveToken() : std::weak_ptr<bool>{};
  }
  T* get() const {
    auto alive = token_.lock();
    return (alive && *alive) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Weak& a, const Weak& b) { return a.get() == b.get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<bool> token_;
};

}  // namespace engine
