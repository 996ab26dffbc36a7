/*
 * Keeps suspended routines and steps them pass by pass. Start stores a routine only if its first
 * run did not finish it; Resume then lets Drive advance those whose phase and test allow it.
 * Routine code may call Stop or StopAll while it runs, so Erase and Resume share resuming_ and
 * resumingStopped_ to put off destroying the frame in use.
 */
#include "engine/routine/routine_scheduler.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (auto& r : running_) r.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine, Log& log) {
  auto handle = routine.release();
  if (!handle) return 0;
  handle.resume();
  if (handle.promise().done) {
    Report(handle, log);
    handle.destroy();
    return 0;
  }
  // Ids begin at 1, which leaves 0 to mean that nothing is running.
  const RoutineId id = ++lastId_;
  running_.push_back({id, &owner, Weak<Component>(&owner), handle});
  return id;
}

void RoutineScheduler::Erase(std::size_t index) {
  // Destroying a coroutine while it executes is undefined behaviour, so its entry goes now and
  // Resume destroys the handle after Drive returns.
  if (running_[index].handle == resuming_)
    resumingStopped_ = true;
  else
    running_[index].handle.destroy();
  running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(index));
}

void RoutineScheduler::Stop(RoutineId id) {
  for (std::size_t i = 0; i < running_.size(); ++i)
    if (running_[i].id == id) return Erase(i);
}

void RoutineScheduler::StopAll(const Component& owner) {
  // Runs backwards because Erase shifts the later entries down.
  for (std::size_t i = running_.size(); i-- > 0;)
    if (running_[i].owner == &owner) Erase(i);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (const auto& r : running_)
    if (r.id == id) return true;
  return false;
}

bool RoutineScheduler::Drive(Routine::Handle h, RoutinePhase phase) {
  auto& promise = h.promise();
  if (promise.child) {
    // The innermost child is tested first; once it ends, its parent goes on in the same pass.
    if (!Drive(promise.child, phase)) return false;
    promise.child = {};
  } else {
    if (promise.wait.phase != phase) return false;
    if (promise.wait.ready && !promise.wait.ready()) return false;
  }
  // Cleared before resuming, since the next co_await stores its new wait here.
  promise.wait = {};
  h.resume();
  return promise.done;
}

void RoutineScheduler::Report(Routine::Handle h, Log& log) {
  if (!h.promise().error) return;
  try {
    std::rethrow_exception(h.promise().error);
  } catch (const std::exception& e) {
    log.Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    log.Error("routine stopped by an exception");
  }
}

void RoutineScheduler::Resume(RoutinePhase phase, Log& log) {
  // Routines started during this pass wait for the next one; ids identify survivors, since a
  // resumed routine may stop or start others.
  std::vector<RoutineId> ids;
  ids.reserve(running_.size());
  for (const auto& r : running_) ids.push_back(r.id);
  for (RoutineId id : ids) {
    std::size_t index = 0;
    while (index < running_.size() && running_[index].id != id) ++index;
    if (index == running_.size()) continue;
    // A routine whose owner is gone is dropped without being resumed.
    if (!running_[index].ownerAlive) {
      Erase(index);
      continue;
    }
    auto handle = running_[index].handle;
    resuming_ = handle;
    resumingStopped_ = false;
    const bool ended = Drive(handle, phase);
    // Cleared before the Erase below, which then destroys the handle instead of only flagging it.
    resuming_ = {};
    if (resumingStopped_) {
      handle.destroy();
      continue;
    }
    if (!ended) continue;
    Report(handle, log);
    // The routine may have been stopped from inside itself; find it again before erasing.
    for (std::size_t i = 0; i < running_.size(); ++i)
      if (running_[i].id == id) {
        Erase(i);
        break;
      }
  }
}

}  // namespace engine
