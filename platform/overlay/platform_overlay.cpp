/*
 * The first overlay enabled saves the clock's speed, stops the clock and pauses the engine; the
 * last one disabled undoes both. There is no shared counter: who is first, last or latest is found
 * by searching the scene for other active overlays.
 */
#include "platform/overlay/platform_overlay.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/engine.h"

namespace platform {

namespace {

// The other overlays that are up, in the scene of `self`.
std::vector<PlatformOverlay*> OthersShown(const PlatformOverlay* self) {
  // With no engine the list stays empty, so AnyShown answers false. A null `self` leaves no
  // overlay out.
  std::vector<PlatformOverlay*> out;
  engine::Engine* engine = engine::CurrentOrNull();
  if (!engine) return out;
  for (PlatformOverlay* o : engine->scene().FindObjectsOfType<PlatformOverlay>())
    if (o != self && o->isActiveAndEnabled()) out.push_back(o);
  return out;
}

}  // namespace

bool PlatformOverlay::AnyShown() { return !OthersShown(nullptr).empty(); }

void PlatformOverlay::OnEnable() {
  engine::Engine& engine = engine::Current();
  const std::vector<PlatformOverlay*> others = OthersShown(this);
  int latest = 0;
  for (const PlatformOverlay* o : others) latest = std::max(latest, o->order_);
  // With overlays of order 1 and 2 up, this one gets 3; alone it gets 1.
  order_ = latest + 1;
  if (!others.empty()) {
    // Overlays may close in any order, so each carries the original speed. Reading the clock here
    // would save the 0 set by the first.
    savedTimeScale_ = others.front()->savedTimeScale_;
    return;
  }
  savedTimeScale_ = engine.clock().timeScale;
  engine.clock().timeScale = 0;
  engine.Pause(true);
}

void PlatformOverlay::OnDisable() {
  if (!OthersShown(this).empty()) return;
  engine::Engine& engine = engine::Current();
  engine.clock().timeScale = savedTimeScale_;
  if (!engine.quitting()) engine.Pause(false);  // at the end of the game nobody resumes
}

void PlatformOverlay::Update() {
  if (!engine::Current().input().GetKeyDown(engine::Key::Escape)) return;
  for (const PlatformOverlay* o : OthersShown(this))
    if (o->order_ > order_) return;  // a later overlay has the key
  if (onBack) onBack();
}

void PlatformOverlay::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["order"] = order_;
}

}  // namespace platform
