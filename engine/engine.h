#pragma once
// The engine: one object that owns the clock, the scene and every engine service, and steps
// a frame. The game reaches the running engine through engine::Current(); a test makes its
// own Engine, which becomes current for its lifetime.
//
// One frame (Step):
//   clock  ->  main-thread dispatcher  ->  Start  ->  Update  ->  delayed calls  ->  routines
//   ->  tweens  ->  LateUpdate  ->  end-of-frame routines  ->  destroyed objects  ->  prefs save
//   ->  link openers that have ended reaped

#include <cstdint>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/dispatcher.h"
#include "engine/core/input.h"
#include "engine/core/invoke_scheduler.h"
#include "engine/core/log.h"
#include "engine/core/preference_store.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// Slack for comparing accumulated frame times with a due time (seconds).
inline constexpr double kTimeEpsilon = 1e-5;

class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Clock& clock() { return clock_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  Settings& settings() { return settings_; }
  PreferenceStore& prefs() { return prefs_; }
  Dispatcher& dispatcher() { return dispatcher_; }
  InvokeScheduler& invokes() { return invokes_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }
  Resources& resources() { return *resources_; }
  Application& application() { return application_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  Scene& scene() { return *scene_; }

  // In a headless run each frame first waits for the work in flight on service threads.
  bool headless = false;
  double idleWaitSeconds = 10.0;  // longest wait for that work before the frame goes on

  // Steps one frame of `seconds` (1/60 s by default).
  void Step(float seconds = Clock::kFrameSeconds);
  // Steps whole frames of 1/60 s until `seconds` have passed.
  void RunFor(double seconds);
  void RunFrames(int frames);

  // The application pauses (goes to the background) or resumes; every component hears it.
  void Pause(bool paused);
  // The application quits: every component hears it and the preferences are saved.
  void Quit();
  bool quitting() const { return quitting_; }

 private:
  Clock clock_;
  Log log_;
  Random random_;
  Settings settings_;
  PreferenceStore prefs_;
  Dispatcher dispatcher_;
  InvokeScheduler invokes_{clock_};
  RoutineScheduler routines_;
  TweenManager tweens_;
  Application application_{log_};
  Input input_;
  Screen screen_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Scene> scene_;
  Engine* previous_ = nullptr;
  bool quitting_ = false;
};

// The running engine. Calling it with no engine alive is a programming error (it aborts).
Engine& Current();
// The running engine, or null.
Engine* CurrentOrNull();

}  // namespace engine
