#pragma once
// A single tween: one TweenPlan driven over a fixed duration.

#include "engine/tween/tween_node.h"
#include "engine/tween/tween_plan.h"

namespace engine::detail {

class PlanNode final : public TweenNode {
 public:
  PlanNode(TweenPlan plan, float durationSeconds);

  double Duration() const override { return duration_; }

 protected:
  bool Render(double position, const Run& run) override;
  bool RewindContent() override;

 private:
  TweenPlan plan_;
  double duration_;
  bool begun_ = false;  // start values recorded; kept across restarts, so a restart replays the same way
};

}  // namespace engine::detail
