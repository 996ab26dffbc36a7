/*
 * Keeps delayed calls in an unsorted list and, on each pass, runs the due ones by searching for
 * the earliest again and again. Calls are matched by target address and method name, while a weak
 * reference tells whether the target can still be called.
 */
#include "engine/core/invoke_scheduler.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/engine.h"
#include "engine/scene/component.h"

namespace engine {

void InvokeScheduler::Schedule(Component& target, const std::string& method, float delaySeconds, float repeatSeconds) {
  calls_.push_back({++lastOrder_, &target, Weak<Component>(&target), method,
                    clock_->time() + std::max(0.0f, delaySeconds), std::max(0.0f, repeatSeconds)});
}

void InvokeScheduler::Cancel(const Component& target, const std::string& method) {
  std::erase_if(calls_, [&](const Call& c) { return c.target == &target && c.method == method; });
}

void InvokeScheduler::CancelAll(const Component& target) {
  std::erase_if(calls_, [&](const Call& c) { return c.target == &target; });
}

bool InvokeScheduler::IsScheduled(const Component& target) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.target == &target; });
}

bool InvokeScheduler::IsScheduled(const Component& target, const std::string& method) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.target == &target && c.method == method; });
}

void InvokeScheduler::RunDue() {
  const double now = clock_->time() + kTimeEpsilon;
  // Calls added during this pass get a higher order and are skipped, so a zero-delay call that
  // reschedules itself cannot loop forever.
  const std::uint64_t newest = lastOrder_;
  while (true) {
    // The earliest due call that existed when this pass began.
    auto next = calls_.end();
    for (auto it = calls_.begin(); it != calls_.end(); ++it) {
      if (it->order > newest || it->due > now) continue;
      if (next == calls_.end() || it->due < next->due || (it->due == next->due && it->order < next->order)) next = it;
    }
    if (next == calls_.end()) return;
    // Copied out because the called method may schedule or cancel, which changes the list; the
    // search therefore restarts each time.
    Call call = *next;
    calls_.erase(next);
    Component* target = call.alive.get();
    if (!target) continue;
    if (call.repeat > 0) {
      // Counts from the due time, not from now, so repeats don't drift: due 1.0, repeat 0.5, run
      // at 1.2 gives 1.5. Queued before the call so that the method can cancel its own repeat.
      call.due += call.repeat;
      call.order = ++lastOrder_;
      calls_.push_back(call);
    }
    target->CallMethod(call.method);
  }
}

}  // namespace engine
