#pragma once
// Keeps the running routines of every component and resumes them when their waits are over.

#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace engine {

class Component;
class Log;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Takes the routine, runs it to its first wait and keeps it if it has not ended.
  RoutineId Start(Component& owner, Routine routine, Log& log);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;
  std::size_t Count() const { return running_.size(); }

  // Resumes every routine whose wait in `phase` is over.
  void Resume(RoutinePhase phase, Log& log);

 private:
  struct Running {
    RoutineId id;
    const Component* owner;
    Weak<Component> ownerAlive;
    Routine::Handle handle;
  };
  // True when the routine has ended (or failed) after this step.
  static bool Drive(Routine::Handle h, RoutinePhase phase);
  static void Report(Routine::Handle h, Log& log);
  void Erase(std::size_t index);

  std::vector<Running> running_;
  RoutineId lastId_ = 0;
  // A routine stopped from inside its own step is destroyed once that step returns.
  Routine::Handle resuming_;
  bool resumingStopped_ = false;
};

}  // namespace engine
