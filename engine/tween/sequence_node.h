#pragma once
// A sequence: tweens and callbacks placed on one timeline and driven by the sequence's own
// time. A step that ends inside a frame hands the rest of that frame to the steps after it,
// so the timeline never drifts from the clock. Nested tweens follow the sequence's time mode;
// their own unscaled setting is not used.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_node.h"

namespace engine::detail {

class SequenceNode final : public TweenNode {
 public:
  SequenceNode() : TweenNode(Ease::Linear) {}

  // Each returns false, placing nothing, when the tween cannot be nested (see TweenNode::Nest)
  // or would end up inside itself.
  bool Append(const std::shared_ptr<TweenNode>& tween);  // at the end of the timeline
  bool Join(const std::shared_ptr<TweenNode>& tween);    // with the last one placed
  bool Insert(double atSeconds, const std::shared_ptr<TweenNode>& tween);
  void AppendInterval(double seconds);
  void AppendCallback(std::function<void()> callback);
  void InsertCallback(double atSeconds, std::function<void()> callback);

  double Duration() const override;
  bool IsOn(const void* thing) const override;
  bool Contains(const TweenNode* node) const override;
  void ReleaseCallbacks() override;

 protected:
  bool Render(double position, const Run& run) override;
  bool RewindContent() override;

 private:
  struct Entry {
    double start;                      // seconds into the timeline
    std::shared_ptr<TweenNode> tween;  // a tween, or else
    std::function<void()> callback;    // a callback
    bool fired = false;                // the callback ran in this run
  };
  bool Place(double start, const std::shared_ptr<TweenNode>& tween);
  void Add(Entry entry);

  std::vector<Entry> entries_;  // by start; equal starts in the order placed
  double intervalEnd_ = 0;      // end of the last interval; the timeline lasts at least this
  double lastStart_ = 0;        // where Join places a tween
};

}  // namespace engine::detail
