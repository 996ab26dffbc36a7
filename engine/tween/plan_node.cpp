/*
 * Runs a plan's begin step once, on the first render, then feeds eased progress to its apply step.
 * A false from either is passed on to the caller.
 */
#include "engine/tween/plan_node.h"

#include <algorithm>
#include <utility>

namespace engine::detail {

PlanNode::PlanNode(TweenPlan plan, float durationSeconds)
    : TweenNode(Ease::OutQuad), plan_(std::move(plan)), duration_(std::max(0.0f, durationSeconds)) {
  target = plan_.target;
}

bool PlanNode::Render(double position, const Run&) {
  if (!begun_) {
    begun_ = true;
    if (plan_.begin && !plan_.begin()) return false;
  }
  // A zero duration jumps straight to the end and avoids dividing by zero.
  const float t = duration_ > 0 ? static_cast<float>(position / duration_) : 1.0f;
  return !plan_.apply || plan_.apply(Evaluate(ease, t));
}

bool PlanNode::RewindContent() {
  // Before the first render nothing has been applied, so there is nothing to put back.
  if (!begun_ || !plan_.apply) return true;
  return plan_.apply(Evaluate(ease, 0.0f));
}

}  // namespace engine::detail
