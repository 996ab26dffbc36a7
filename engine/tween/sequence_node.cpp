/*
 * Keeps tweens and callbacks in one list sorted by start time and plays them from a single
 * position. The placing methods work out a start and pass through Add, which keeps the order that
 * Render relies on to stop early. Rewinding goes through the list backwards and rearms the
 * callbacks.
 */
#include "engine/tween/sequence_node.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"

namespace engine::detail {

bool SequenceNode::Append(const std::shared_ptr<TweenNode>& tween) { return Place(Duration(), tween); }

bool SequenceNode::Join(const std::shared_ptr<TweenNode>& tween) { return Place(lastStart_, tween); }

bool SequenceNode::Insert(double atSeconds, const std::shared_ptr<TweenNode>& tween) {
  return Place(std::max(0.0, atSeconds), tween);
}

// After 2 seconds of steps, an interval of 0.5 moves the end to 2.5, where the next Append starts.
void SequenceNode::AppendInterval(double seconds) { intervalEnd_ = Duration() + std::max(0.0, seconds); }

// Leaves lastStart_ alone, so a Join after a callback still lines up with the last tween placed.
void SequenceNode::AppendCallback(std::function<void()> callback) { Add({Duration(), nullptr, std::move(callback)}); }

void SequenceNode::InsertCallback(double atSeconds, std::function<void()> callback) {
  Add({std::max(0.0, atSeconds), nullptr, std::move(callback)});
}

bool SequenceNode::Place(double start, const std::shared_ptr<TweenNode>& tween) {
  // The cycle test comes before Nest, so a tween that holds this sequence is refused without being
  // nested. A cycle would make Duration and Contains recurse without end.
  if (!tween || tween->Contains(this) || !tween->Nest()) return false;
  lastStart_ = start;
  Add({start, tween, {}});
  return true;
}

void SequenceNode::Add(Entry entry) {
  // upper_bound finds the place after equal starts: adding a start of 1 to 0, 1, 2 puts it between
  // 1 and 2, so ties play in the order placed.
  const auto after = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                                      [](double start, const Entry& e) { return start < e.start; });
  entries_.insert(after, std::move(entry));
}

// The last entry need not end last: spans of 0 to 5 and 1 to 2 give 5.
double SequenceNode::Duration() const {
  double end = intervalEnd_;
  for (const auto& e : entries_) end = std::max(end, e.start + (e.tween ? e.tween->Span() : 0.0));
  return end;
}

bool SequenceNode::IsOn(const void* thing) const {
  if (TweenNode::IsOn(thing)) return true;
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.tween && e.tween->IsOn(thing); });
}

bool SequenceNode::Contains(const TweenNode* node) const {
  if (node == this) return true;
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.tween && e.tween->Contains(node); });
}

bool SequenceNode::Render(double position, const Run& run) {
  const double duration = Duration();
  // Easing bends the time of the whole timeline: with InQuad, 2 seconds into 4 becomes 0.25 * 4 =
  // 1 second.
  const double time = ease == Ease::Linear || duration <= 0
                          ? position
                          : Evaluate(ease, static_cast<float>(position / duration)) * duration;
  // By index, from copies: a callback may place more steps and so move the entries.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Entries are sorted, so the first one still ahead ends the walk; the epsilon lets a step
    // start despite rounding.
    if (time < entries_[i].start - kTimeEpsilon) break;
    const double start = entries_[i].start;
    if (auto tween = entries_[i].tween) {
      // The tween gets time counted from its own start: at 1.5, a tween placed at 1 is sent to
      // 0.5.
      if (!tween->GoTo(time - start, run)) return false;
    } else if (!entries_[i].fired) {
      // Marked before the call, so a render started from inside the callback doesn't fire it
      // again.
      entries_[i].fired = true;
      const auto callback = entries_[i].callback;
      if (callback) callback();
    }
    if (!run.Current()) return true;
  }
  return true;
}

bool SequenceNode::RewindContent() {
  // Latest first, so where two steps set the same thing the earliest start value wins.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    // Lets the callback fire again on the next run.
    entries_[i].fired = false;
    if (auto tween = entries_[i].tween; tween && !tween->Rewind()) return false;
  }
  return true;
}

// Goes down into nested tweens as well, so whatever their callbacks captured is let go too.
void SequenceNode::ReleaseCallbacks() {
  TweenNode::ReleaseCallbacks();
  for (auto& e : entries_) {
    e.callback = nullptr;
    if (e.tween) e.tween->ReleaseCallbacks();
  }
}

}  // namespace engine::detail
