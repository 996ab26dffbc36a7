#include "engine/tween/tween_node.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine::detail {

Run::Run(const TweenNode& root) : root_(&root), id_(root.runId()) {}

bool Run::Current() const { return !root_->killed() && root_->runId() == id_; }

void TweenNode::Advance(double seconds) {
  const Run run(*this);
  elapsed_ = std::min(elapsed_ + seconds, Span());
  EndRun(!GoTo(elapsed_, run), run);
}

void TweenNode::Restart(bool includeDelay) {
  if (killed_ || nested_) return;
  ++runId_;
  elapsed_ = includeDelay ? 0.0 : delay;
  playing_ = true;
  if (!Rewind()) Die();
}

void TweenNode::Complete() {
  if (killed_ || nested_ || complete_ || completing_) return;
  completing_ = true;
  ++runId_;
  const Run run(*this);
  elapsed_ = Span();
  EndRun(!GoTo(elapsed_, run), run);
  completing_ = false;
}

void TweenNode::Kill(bool complete) {
  if (killed_ || nested_) return;
  if (complete) Complete();
  Die();
}

void TweenNode::EndRun(bool targetLost, const Run& run) {
  // A callback that restarted or killed the tween has the last word, except over a lost target.
  if (targetLost || (run.Current() && complete_ && autoKill)) Die();
}

void TweenNode::Die() {
  if (killed_) return;
  killed_ = true;
  ReleaseCallbacks();
}

void TweenNode::ReleaseCallbacks() {
  // Safe while one of them runs: callbacks are always called from copies.
  onUpdate = nullptr;
  onComplete = nullptr;
}

bool TweenNode::Nest() {
  if (killed_ || nested_ || complete_ || elapsed_ > 0) return false;
  nested_ = true;
  return true;
}

bool TweenNode::LinkAlive() const {
  if (!linked) return true;
  const auto alive = link.lock();
  return alive && *alive;
}

bool TweenNode::GoTo(double elapsed, const Run& run) {
  if (!LinkAlive()) return false;
  if (complete_ || elapsed < delay - kTimeEpsilon) return true;
  const double duration = Duration();
  const bool atEnd = elapsed - delay >= duration - kTimeEpsilon;
  if (!Render(atEnd ? duration : std::max(0.0, elapsed - delay), run)) return false;
  if (!run.Current()) return true;
  // Callbacks run from copies: one may replace itself through the handle while it runs.
  if (onUpdate) {
    const auto callback = onUpdate;
    callback();
    if (!run.Current()) return true;
  }
  if (!atEnd) return true;
  complete_ = true;
  if (onComplete) {
    const auto callback = onComplete;
    callback();
  }
  return true;
}

bool TweenNode::Rewind() {
  complete_ = false;
  return LinkAlive() && RewindContent();
}

}  // namespace engine::detail
