#pragma once
// Keeps every top-level tween and advances it once a frame, in the engine's tween phase, on
// scaled or real time as the tween asks. A tween created before or during an update begins at
// the next one. Killed tweens, tweens handed to a sequence and finished tweens that no handle
// holds any more are dropped after each update.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
class TweenNode;
}

class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  void Add(std::shared_ptr<detail::TweenNode> tween);  // the factories of Tween call this
  // Seconds of this frame, scaled and real.
  void Update(float deltaTime, float unscaledDeltaTime);
  // Kills every tween without completing it (no callbacks run).
  void KillAll();
  // Kills every tween on `target` (a sequence counts when a tween inside it is), completing it
  // first when asked. Returns how many were killed.
  int KillTweensOf(const void* target, bool complete = false);
  // Tweens kept: running, waiting, paused, or finished but kept for a restart.
  std::size_t Count() const;

 private:
  void DropFinished();

  std::vector<std::shared_ptr<detail::TweenNode>> tweens_;  // in creation order
  int walking_ = 0;  // > 0 while tweens_ is walked; entries are only dropped outside walks
};

}  // namespace engine
