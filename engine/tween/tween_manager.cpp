#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <utility>

#include "engine/tween/tween_node.h"

namespace engine {

TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<detail::TweenNode> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  ++walking_;
  // Tweens added by callbacks during this walk lie beyond `count` and wait for the next update.
  // Each is held by a copy while it runs: a callback may add tweens and so move the vector.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const auto tween = tweens_[i];
    if (tween->Runnable()) tween->Advance(tween->unscaledTime ? unscaledDeltaTime : deltaTime);
  }
  --walking_;
  DropFinished();
}

void TweenManager::KillAll() {
  ++walking_;
  for (std::size_t i = 0; i < tweens_.size(); ++i)
    if (!tweens_[i]->nested()) tweens_[i]->Kill(false);
  --walking_;
  DropFinished();
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
  if (!target) return 0;  // tweens without a target are not "on" null
  int killed = 0;
  ++walking_;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const auto tween = tweens_[i];
    if (tween->killed() || tween->nested() || !tween->IsOn(target)) continue;
    tween->Kill(complete);
    ++killed;
  }
  --walking_;
  DropFinished();
  return killed;
}

std::size_t TweenManager::Count() const {
  return static_cast<std::size_t>(std::count_if(
      tweens_.begin(), tweens_.end(), [](const auto& tween) { return !tween->killed() && !tween->nested(); }));
}

void TweenManager::DropFinished() {
  if (walking_ > 0) return;
  // A finished tween that only this list holds can never be restarted: nobody can reach it.
  std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenNode>& tween) {
    return tween->killed() || tween->nested() || (tween->complete() && tween.use_count() == 1);
  });
}

}  // namespace engine
