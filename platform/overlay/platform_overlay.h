#pragma once
// A platform's own screen over the game: the review dialog, a payment sheet, an ad, a sign-in
// chooser. On a phone each of these is a separate activity, so the game is paused while it is
// up; the desktop stand-ins draw them in the game window and make the game behave the same way.
//
// Put a PlatformOverlay on the stand-in's root object. While it is enabled:
//   - every component hears OnApplicationPause(true) when the first overlay appears and
//     OnApplicationPause(false) when the last one goes;
//   - the game's scaled clock stands still (timeScale 0), so delayed calls, tweens and timed
//     routines of the game wait: auto-spin spends nothing behind it. The overlay's own timers,
//     if it has any (a video ad's countdown), must run on unscaled time;
//   - the back key belongs to the overlay: the game's back-key stack ignores it
//     (PlatformOverlay::AnyShown), and the latest overlay runs its `onBack`, if set.
// Hiding (SetActive(false)) or destroying the root ends it. Overlays may nest.
//
//   auto* overlay = root->AddComponent<platform::PlatformOverlay>();
//   overlay->onBack = [dialog] { dialog->NotNowAction(); };

#include <functional>

#include "engine/scene/component.h"

namespace platform {

class PlatformOverlay : public engine::Component {
  ENGINE_COMPONENT(PlatformOverlay)
 public:
  // Run when the back key is pressed while this is the latest overlay; empty: back does nothing.
  std::function<void()> onBack;

  // True while any overlay is up in the current scene.
  static bool AnyShown();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void InspectorFields(nlohmann::json& out) const override;

 private:
  float savedTimeScale_ = 1.0f;  // the clock's speed before the first overlay stopped it
  int order_ = 0;                // larger: shown later
};

}  // namespace platform
