#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning engine::Routine that
// waits with co_await:
//
//   engine::Routine SlotMachine::Flash() {
//     co_await engine::WaitForSeconds(0.5f);   // game time
//     co_await engine::NextFrame();
//     co_await engine::WaitUntil([this] { return ready; });
//   }
//   StartCoroutine(Flash());
//
// The scheduler (RoutineScheduler) resumes a waiting routine when its wait is over, during
// the frame's routine phase (or at the end of the frame for EndOfFrame).

#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/compat/coroutine.h"

namespace engine {

using RoutineId = std::uint64_t;

enum class RoutinePhase { Update, EndOfFrame };

// What a suspended routine waits for: ready() is asked once per frame in `phase`.
struct RoutineWait {
  RoutinePhase phase = RoutinePhase::Update;
  std::function<bool()> ready;  // empty: ready at the next check
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    compat::coroutine_handle<promise_type> child;  // routine this one awaits, driven first
    std::exception_ptr error;
    bool done = false;

    Routine get_return_object() { return Routine(compat::coroutine_handle<promise_type>::from_promise(*this)); }
    compat::suspend_always initial_suspend() noexcept { return {}; }
    compat::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = compat::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // co_await another routine: runs it to its end as part of this one.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.promise().done; }
    bool await_suspend(compat::coroutine_handle<promise_type> parent);  // false: child already ended
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Suspends the routine until `wait` is over.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(compat::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

WaitAwaiter WaitForSeconds(float seconds);          // scaled game time
WaitAwaiter WaitForSecondsRealtime(float seconds);  // real (unscaled) time
WaitAwaiter NextFrame();                            // resumes in the next frame's routine phase
WaitAwaiter EndOfFrame();                           // resumes at the end of this frame
// The unchecked forms, for building a wait outside a co_await expression.
WaitAwaiter WaitUntilCondition(std::function<bool()> condition);
WaitAwaiter WaitWhileCondition(std::function<bool()> condition);

// GCC 12 destroys a lambda with captures twice when the lambda is a temporary inside a
// co_await expression, which frees what it captured. So a condition passed straight into
// co_await must capture nothing that needs destroying ([this] is fine); name any other
// condition first:  auto ready = [op] { return op->done(); };  co_await WaitUntil(ready);
template <typename Condition>
inline constexpr bool kSafeInCoAwait =
    std::is_lvalue_reference_v<Condition> || std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>;

template <typename Condition>
WaitAwaiter WaitUntil(Condition&& condition) {
  static_assert(kSafeInCoAwait<Condition>,
                "name this condition before co_await: GCC 12 destroys a capturing temporary lambda twice");
  return WaitUntilCondition(std::function<bool()>(std::forward<Condition>(condition)));
}
template <typename Condition>
WaitAwaiter WaitWhile(Condition&& condition) {
  static_assert(kSafeInCoAwait<Condition>,
                "name this condition before co_await: GCC 12 destroys a capturing temporary lambda twice");
  return WaitWhileCondition(std::function<bool()>(std::forward<Condition>(condition)));
}

}  // namespace engine
