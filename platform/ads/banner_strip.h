#pragma once
// The desktop ad service's banner: a strip across the bottom of the game window with a house
// ad for the maker's two other games; a press on either opens its store page ("links.corvane",
// "links.pebblor"). On a canvas of its own above the game's panels, below platform overlays.
// The strip's root object is "BannerAd"; it is active exactly while the banner is shown.

#include "engine/scene/component.h"

namespace platform {

class BannerStrip : public engine::Component {
  ENGINE_COMPONENT(BannerStrip)
 public:
  static constexpr float kHeight = 160;  // design pixels, the adaptive size of a portrait phone
  // A new, hidden strip in the current scene; it survives scene loads.
  static BannerStrip* Create();
  void PlaceAtBottom(bool bBottom);  // else at the top
};

}  // namespace platform
