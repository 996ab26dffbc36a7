#include "store/BannerRoom.h"

#include "engine/engine.h"
#include "engine/ui/rect_anchor.h"

namespace BannerRoom {

namespace {

constexpr const char* kCanvasName = "Canvas";

// The bottom offset a screen has without the banner, kept on its object the first time room
// is taken.
class BannerRoomBase : public engine::Component {
  ENGINE_COMPONENT(BannerRoomBase)
 public:
  float bottom = 0;
};

bool StretchedUp(const engine::RectAnchor& anchor) { return anchor.anchorMin.y == 0 && anchor.anchorMax.y == 1; }

}  // namespace

void Reserve(engine::Scene& scene, float height) {
  engine::GameObject* canvas = scene.Find(kCanvasName);
  if (!canvas) return;
  for (engine::GameObject* child : canvas->children()) {
    auto* anchor = child->GetComponent<engine::RectAnchor>();
    if (!anchor || !StretchedUp(*anchor)) continue;
    auto* base = child->GetComponent<BannerRoomBase>();
    if (!base) {
      base = child->AddComponent<BannerRoomBase>();
      base->bottom = anchor->offsetMin.y;
    }
    anchor->offsetMin.y = base->bottom + height;
  }
  engine::RectAnchor::ResolveTree(*canvas);
}

}  // namespace BannerRoom
