/*
 * Runs the frame loop and the lifetime of an engine. The constructor makes the object current and
 * builds resources and scene, Step drives the services in a fixed order, and RunFor and RunFrames
 * repeat it. A quit comes from a direct call or from a request that Step picks up at the end of a
 * frame.
 */
#include "engine/engine.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// The one engine the game runs on. Tests nest engines; each restores the one before it.
Engine* current = nullptr;
}  // namespace

Engine& Current() {
  if (!current) {
    std::fprintf(stderr, "engine::Current() called with no engine running\n");
    std::abort();
  }
  return *current;
}

Engine* CurrentOrNull() { return current; }

Engine::Engine() : previous_(current) {
  current = this;
  resources_ = std::make_unique<Resources>(*this);
  scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
  // Components hear their last notifications while every service is still here.
  scene_->Clear();
  // The scene goes while the member schedulers still exist, because component destructors cancel
  // their delayed calls and routines through them.
  scene_.reset();
  resources_.reset();
  current = previous_;
}

void Engine::Step(float seconds) {
  if (headless) dispatcher_.WaitIdle(idleWaitSeconds);
  clock_.Step(seconds);
  dispatcher_.RunPending();
  scene_->RunStarts();
  scene_->RunUpdates();
  invokes_.RunDue();
  routines_.Resume(RoutinePhase::Update, log_);
  tweens_.Update(clock_.deltaTime(), clock_.unscaledDeltaTime());
  scene_->RunLateUpdates();
  routines_.Resume(RoutinePhase::EndOfFrame, log_);
  scene_->FlushDestroyed();
  if (prefs_.dirty()) prefs_.Save();
  input_.EndFrame();
  application_.ReapOpeners();
  if (application_.quitRequested() && !quitting_) Quit();
}

void Engine::RunFor(double seconds) {
  // The slack absorbs rounding in the summed frame times: RunFor(1.0) ends after 60 steps even if
  // the clock then reads 0.999999.
  const double end = clock_.unscaledTime() + seconds - kTimeEpsilon;
  while (clock_.unscaledTime() < end) Step();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::Pause(bool paused) {
  scene_->BroadcastPause(paused);
  if (paused) prefs_.Save();
}

void Engine::Quit() {
  if (quitting_) return;
  // Set before the broadcast, so a Quit call made by a component that hears it returns at once.
  quitting_ = true;
  scene_->BroadcastQuit();
  prefs_.Save();
}

}  // namespace engine
