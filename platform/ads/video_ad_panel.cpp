/*
 * Plays a house ad as an overlay and reports back through two callbacks. Show builds the panel,
 * Update counts down and raises `earned` at zero, and both the close button and the back key end
 * in CloseAction, which raises `closed` and destroys the object. `closed` is emptied as it is
 * called, so it doubles as the mark that the closing has been reported.
 */
#include "platform/ads/video_ad_panel.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/overlay/overlay_art.h"
#include "platform/overlay/platform_overlay.h"

namespace platform {

namespace art = overlay_art;

namespace {

struct HouseAd {
  const char* name;
  const char* sprite;
  const char* tagline;
};
constexpr HouseAd kHouseAds[] = {
    {"Corvane", "ads/corvane", "Fly the raven over the night hills!"},
    {"Pebblor", "ads/pebblor", "Stack the pebbles, beat the tide!"},
};

}  // namespace

VideoAdPanel* VideoAdPanel::Show(float countdownSeconds, int game, Events events) {
  engine::Scene::BuildScope build(engine::Current().scene());
  auto* root = art::OverlayRoot("VideoAd", "AdBackdrop");
  root->Find("AdBackdrop")->GetComponent<engine::Image>()->color = {0.04f, 0.04f, 0.08f, 1};
  auto* panel = root->AddComponent<VideoAdPanel>();
  // Set before Build, which writes the first countdown text from it.
  panel->secondsLeft = countdownSeconds;
  panel->events_ = std::move(events);
  // Anything but 1 plays the first ad, so the index into kHouseAds stays in range.
  panel->Build(game == 1 ? 1 : 0);
  return panel;
}

void VideoAdPanel::Build(int game) {
  auto* root = &gameObject();
  root->GetComponent<PlatformOverlay>()->onBack = [this] { CloseAction(); };
  const HouseAd& ad = kHouseAds[game];
  art::AddText(root, "AdBadge", "Ad", 40, {-440, 860}, {140, 70})->color = art::kGold;
  art::AddPicture(root, "AdPicture", ad.sprite, {0, 220}, {760, 760})->raycastTarget = false;
  art::AddText(root, "AdTitle", ad.name, 110, {0, -300}, {1000, 150})->color = art::kGold;
  art::AddText(root, "AdTagline", ad.tagline, 52, {0, -420}, {1000, 90});
  countdown_ = art::AddText(root, "AdCountdown", "", 56, {0, -640}, {1000, 100});
  art::AddButton(root, "AdCloseButton", "buttons/close", "CLOSE", {330, 840}, {300, 120})->onClick.Add([this] {
    CloseAction();
  });
  WriteCountdown();
}

void VideoAdPanel::WriteCountdown() {
  if (!countdown_) return;
  // Rounded up: 4.2 seconds left reads 5, and the last fraction of a second still reads 1.
  countdown_->text = bEarned ? "Reward earned! Close the ad."
                             : "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft)));
}

void VideoAdPanel::Update() {
  if (bEarned) return;
  secondsLeft -= engine::Current().clock().unscaledDeltaTime();
  if (secondsLeft <= engine::kTimeEpsilon) {
    secondsLeft = 0;
    // Set before the callback, so the panel already counts as earned while the handler runs; the
    // early return above then keeps the reward from being given twice.
    bEarned = true;
    if (events_.earned) events_.earned();
  }
  WriteCountdown();
}

void VideoAdPanel::CloseAction() {
  if (!events_.closed) return;
  // Emptied before the call: neither a handler that closes the panel again nor the OnDestroy that
  // follows can report the closing a second time.
  std::exchange(events_.closed, nullptr)();
  engine::Destroy(&gameObject());
}

void VideoAdPanel::OnDestroy() {
  // Covers a panel destroyed by some way other than CloseAction, so whoever waits for `closed`
  // still hears of it.
  if (events_.closed) std::exchange(events_.closed, nullptr)();
}

void VideoAdPanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["secondsLeft"] = secondsLeft;
  out["bEarned"] = bEarned;
}

}  // namespace platform
