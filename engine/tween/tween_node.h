#pragma once
// The inner state of one tween, shared by its handles and by the manager. Time enters only
// through Advance (the manager's update, once a frame) and the jumps Restart and Complete; what
// a tween shows is a pure function of how far into its time it is.
//
// A callback may create, kill, restart or complete any tween, the running one included. Each
// top-level tween counts its runs: Restart, Complete and Kill end the current run, and a walk
// that finds its run ended (Run::Current) stops at once and leaves the tween as the callback
// left it.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace engine::detail {

class TweenNode;

// One uninterrupted run of a top-level tween.
class Run {
 public:
  explicit Run(const TweenNode& root);
  bool Current() const;

 private:
  const TweenNode* root_;
  std::uint64_t id_;
};

class TweenNode {
 public:
  explicit TweenNode(Ease defaultEase) : ease(defaultEase) {}
  TweenNode(const TweenNode&) = delete;
  TweenNode& operator=(const TweenNode&) = delete;
  virtual ~TweenNode() = default;

  // --- settings, written through the handle ---
  float delay = 0;                   // seconds before the tween begins
  Ease ease;                         // curve from time to value progress
  bool unscaledTime = false;         // runs on real time, so also while Clock::timeScale is 0
  bool autoKill = true;              // killed on completion; false keeps it for Restart
  const void* target = nullptr;      // what KillTweensOf finds it by
  std::weak_ptr<bool> link;          // alive token of an object the tween dies with (SetLink)
  bool linked = false;               // whether `link` was set
  std::function<void()> onUpdate;    // after every update of the value
  std::function<void()> onComplete;  // once, when the end is reached

  // Seconds from the end of the delay to the end.
  virtual double Duration() const = 0;
  double Span() const { return delay + Duration(); }  // delay included
  // Whether this tween, or one inside it, works on `thing`.
  virtual bool IsOn(const void* thing) const { return target == thing; }
  // Whether `node` is this tween or inside it.
  virtual bool Contains(const TweenNode* node) const { return node == this; }

  // --- as a top-level tween ---
  bool Runnable() const { return !killed_ && !nested_ && playing_ && !complete_; }
  void Advance(double seconds);  // the manager's update: the one place where time accumulates
  void Restart(bool includeDelay);
  void Complete();
  void Kill(bool complete);
  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }

  bool killed() const { return killed_; }
  bool complete() const { return complete_; }
  bool playing() const { return playing_; }
  bool nested() const { return nested_; }
  double elapsed() const { return elapsed_; }  // seconds since it began, delay included
  std::uint64_t runId() const { return runId_; }

  // --- as part of a sequence ---
  // Hands the tween to a sequence; false when it cannot go (killed, begun or already nested).
  bool Nest();
  // Brings the tween to `elapsed` seconds since it began (delay included), firing its
  // callbacks on the way; false when its target is gone. Nothing happens before the delay ends
  // or after it completed.
  bool GoTo(double elapsed, const Run& run);
  // Back to before its start; puts the start values it recorded back. False: target gone.
  bool Rewind();
  // Lets go of the callbacks of a tween that will never run again, and with them whatever
  // they hold (a callback that holds its own tween's handle would otherwise keep it forever).
  virtual void ReleaseCallbacks();

 protected:
  // Shows the state `position` seconds after the delay (0 .. Duration(), exactly Duration() at
  // the end). False when the target is gone.
  virtual bool Render(double position, const Run& run) = 0;
  virtual bool RewindContent() = 0;

 private:
  bool LinkAlive() const;
  void EndRun(bool targetLost, const Run& run);
  void Die();

  double elapsed_ = 0;
  std::uint64_t runId_ = 0;
  bool playing_ = true;
  bool complete_ = false;
  bool killed_ = false;
  bool nested_ = false;
  bool completing_ = false;  // inside Complete: a callback asking again is not heard
};

}  // namespace engine::detail
