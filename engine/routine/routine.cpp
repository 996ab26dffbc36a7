/*
 * Builds the waits that routines suspend on and links a child routine to the one awaiting it. Each
 * timed wait fixes its deadline when it is created, and the scheduler later polls the stored test
 * against the current engine's clock.
 */
#include "engine/routine/routine.h"

#include "engine/engine.h"

namespace engine {

bool Routine::ChildAwaiter::await_suspend(compat::coroutine_handle<promise_type> parent) {
  parent.promise().child = child;
  child.resume();
  // A child that ended without suspending is unlinked, or Drive would later step into a finished
  // coroutine.
  if (child.promise().done) {
    parent.promise().child = {};
    return false;
  }
  return true;
}

WaitAwaiter WaitForSeconds(float seconds) {
  const double until = Current().clock().time() + seconds;
  // Waiting 0.5 s from time 2.0 is over from 2.49999 on, so rounding in summed frame times costs
  // no extra frame.
  return {{RoutinePhase::Update, [until] { return Current().clock().time() + kTimeEpsilon >= until; }}};
}

WaitAwaiter WaitForSecondsRealtime(float seconds) {
  const double until = Current().clock().unscaledTime() + seconds;
  return {{RoutinePhase::Update, [until] { return Current().clock().unscaledTime() + kTimeEpsilon >= until; }}};
}

WaitAwaiter NextFrame() {
  const auto frame = Current().clock().frameCount();
  return {{RoutinePhase::Update, [frame] { return Current().clock().frameCount() > frame; }}};
}

WaitAwaiter EndOfFrame() { return {{RoutinePhase::EndOfFrame, {}}}; }

WaitAwaiter WaitUntilCondition(std::function<bool()> condition) {
  return {{RoutinePhase::Update, std::move(condition)}};
}

WaitAwaiter WaitWhileCondition(std::function<bool()> condition) {
  return {{RoutinePhase::Update, [c = std::move(condition)] { return !c(); }}};
}

}  // namespace engine
