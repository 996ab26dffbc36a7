/*
 * Shows a short message on a plate that is looked up by name in the current scene and built only
 * when the lookup finds none. A new and a found notice then take the same path: words, start time,
 * switched on. Update hides the object when its time is up and does not destroy it.
 */
#include "platform/share/share_notice.h"

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/overlay/overlay_art.h"

namespace platform::share {

namespace {
constexpr engine::Vec2 kPlate{760, 120};
constexpr engine::Vec2 kAt{0, -700};  // low on the portrait screen, above the game's controls
}  // namespace

ShareNotice* ShareNotice::Show(const std::string& text) {
  engine::Engine& engine = engine::Current();
  ShareNotice* notice = nullptr;
  if (engine::GameObject* found = engine.scene().Find(kObjectName)) notice = found->GetComponent<ShareNotice>();
  if (!notice) {
    engine::Scene::BuildScope build(engine.scene());
    auto* root = engine::GameObject::Create(kObjectName);
    root->AddComponent<engine::Canvas>()->sortingOrder = overlay_art::kSortingOrder;
    root->AddComponent<engine::CanvasScaler>()->expand = true;
    notice = root->AddComponent<ShareNotice>();
    engine::Image* plate = overlay_art::AddPicture(root, "SharePlate", "backgrounds/toast", kAt, kPlate);
    plate->raycastTarget = false;
    // The label starts empty because the shared path below writes the words.
    notice->text_ = overlay_art::AddText(&plate->gameObject(), "ShareText", "", 44, {0, 0}, {700, 90});
  }
  notice->text_->text = text;
  notice->shownAt_ = engine.clock().unscaledTime();
  notice->gameObject().SetActive(true);
  return notice;
}

void ShareNotice::Update() {
  // Shown at 10.0, the notice hides on the first update at or after 12.0; a second Show at 11.5
  // moves that to 13.5.
  if (engine::Current().clock().unscaledTime() - shownAt_ >= SHOW_SECONDS) gameObject().SetActive(false);
}

}  // namespace platform::share
