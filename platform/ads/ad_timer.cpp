/*
 * Keeps delayed actions in the list of one component, made on first use, and runs the due ones
 * from its frame update.
 */
#include "platform/ads/ad_timer.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace platform {

void AdTimer::After(float seconds, std::function<void()> action) {
  engine::Engine& engine = engine::Current();
  const auto timers = engine.scene().FindObjectsOfType<AdTimer>();
  AdTimer* timer = timers.empty() ? nullptr : timers.front();
  if (!timer) {
    auto* object = engine::GameObject::Create("AdsStandIn");
    engine::DontDestroyOnLoad(object);
    timer = object->AddComponent<AdTimer>();
  }
  timer->due_.push_back({engine.clock().unscaledTime() + seconds, std::move(action)});
}

void AdTimer::Update() {
  const double now = engine::Current().clock().unscaledTime();
  std::vector<Due> ready;
  // Due actions leave the list before any runs, because an action may call After and grow due_.
  // They run in the order they were added, not by due time.
  std::erase_if(due_, [&](Due& due) {
    if (due.at > now + engine::kTimeEpsilon) return false;
    ready.push_back(std::move(due));
    return true;
  });
  for (Due& due : ready) due.action();
}

void AdTimer::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["waiting"] = due_.size();
}

}  // namespace platform
