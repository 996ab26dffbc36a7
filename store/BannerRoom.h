#pragma once
// Room for the bottom banner: while it is shown, the game's screens end above it instead of
// under it, as a phone's layout leaves the banner its own strip. Every screen stretched over
// the game canvas ("Canvas": the main and coupon screens, the machine's area, the panels)
// gets its bottom edge raised by the banner's height, and is put back when the banner goes.

namespace engine {
class Scene;
}

namespace BannerRoom {

// `height` in design pixels; 0 gives the room back.
void Reserve(engine::Scene& scene, float height);

}  // namespace BannerRoom
