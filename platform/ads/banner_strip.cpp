#include "platform/ads/banner_strip.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_anchor.h"
#include "platform/overlay/overlay_art.h"

namespace platform {

namespace art = overlay_art;

namespace {

constexpr int kSortingOrder = 900;  // over the game, under the platform's own screens
constexpr float kScreenHeight = 1920;

void AddGame(engine::GameObject* strip, const std::string& name, const char* sprite, const char* link,
             const char* tagline, float x) {
  engine::Button* button = art::AddButton(strip, name + "Ad", "", "", {x, 0}, {530, BannerStrip::kHeight - 16});
  button->GetComponent<engine::Image>()->color = {0.16f, 0.13f, 0.3f, 1};
  engine::GameObject* object = &button->gameObject();
  art::AddPicture(object, "Icon", sprite, {-200, 0}, {96, 96})->raycastTarget = false;
  art::AddText(object, "Name", name, 40, {50, 22}, {380, 52})->color = art::kGold;
  art::AddText(object, "Tagline", tagline, 24, {50, -24}, {400, 40});
  button->onClick.Add([link] {
    engine::Engine& engine = engine::Current();
    engine.application().OpenURL(engine.settings().Get<std::string>(link, ""));
  });
}

}  // namespace

BannerStrip* BannerStrip::Create() {
  engine::Scene::BuildScope build(engine::Current().scene());
  auto* root = engine::GameObject::Create("BannerAd");
  engine::DontDestroyOnLoad(root);
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  // Scaled as the game's own canvas is on every shape (to the width on a phone, to the height on
  // anything wider than portrait), so the strip is exactly the room the game leaves it.
  root->AddComponent<engine::CanvasScaler>()->expand = true;
  auto* strip = art::Place("BannerStrip", root, {0, 0}, {1080, kHeight});
  strip->AddComponent<engine::Image>()->color = {0.05f, 0.04f, 0.1f, 0.95f};
  AddGame(strip, "Corvane", "ads/corvane", "links.corvane", "Fly over the night hills", -270);
  AddGame(strip, "Pebblor", "ads/pebblor", "links.pebblor", "Stack pebbles, beat the tide", 270);
  art::AddText(strip, "AdBadge", "Ad", 22, {-514, 40}, {44, 32})->color = art::kGold;
  auto* banner = root->AddComponent<BannerStrip>();
  banner->PlaceAtBottom(true);
  root->SetActive(false);
  return banner;
}

// Anchored to the screen's edge, so that on a screen taller or wider than the design one the
// strip still sits at the very bottom (or top), where the game's screens leave room for it.
void BannerStrip::PlaceAtBottom(bool bBottom) {
  engine::GameObject* strip = gameObject().Find("BannerStrip");
  if (!strip) return;
  const float y = kScreenHeight / 2 - kHeight / 2;
  strip->transform().SetLocalPosition({0, bBottom ? -y : y, 0});
  auto* anchor = strip->GetComponent<engine::RectAnchor>();
  if (!anchor) {
    engine::RectAnchor::Attach(*strip, bBottom ? engine::anchors::kBottom : engine::anchors::kTop,
                               {1080, kScreenHeight});
    return;
  }
  const float edge = bBottom ? 0.0f : 1.0f;
  anchor->anchorMin = anchor->anchorMax = {0.5f, edge};
  anchor->offsetMin = {-540, bBottom ? 0.0f : -kHeight};
  anchor->offsetMax = {540, bBottom ? kHeight : 0.0f};
  anchor->Resolve();
}

}  // namespace platform
