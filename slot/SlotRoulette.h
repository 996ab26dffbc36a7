#pragma once
// One reel cell: a vertical strip of symbol renderers under `contentView` that a spin refills
// with random symbols and slides into place, and the cell's own background renderer. The
// symbol drawn for strip position 13 is the cell's result.
//
// The strip is laid out so that at its home position renderer 13 sits in the cell's window
// and renderer 0 sits 10.24 units above it; a spin starts the strip 10.24 units below home,
// so the window first shows renderer 0 and the strip climbs through to renderer 13. The engine
// draws no masks, so the cell shows only the renderers inside its window.

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

class SlotRoulette : public engine::Component {
  ENGINE_COMPONENT(SlotRoulette)
 public:
  static constexpr int kGoalPosition = 13;      // strip position resting in the window at home
  static constexpr int kMinStripLength = 14;    // the strip needs the goal position at least
  static constexpr float kTravel = 10.24f;      // local units the strip climbs into its home
  static constexpr float kMinRouletteTime = 2;  // seconds; the longest is SlotMachine::MaxRouletteTime

  engine::GameObject* contentView = nullptr;           // carries the strip; moves as one
  std::vector<engine::SpriteRenderer*> srArray;        // active renderers of the strip, in order
  engine::SpriteRenderer* bgSpriteRenderer = nullptr;  // the cell background
  int goalIndex = 0;                                   // symbol index at position 13: the result
  // A strip renderer is drawn while its centre is this close (world units) to the cell's.
  float windowHalfHeight = 0.4f;

  void ChangeRandomSprite();   // refill the strip and set goalIndex
  void RouletteAction();       // refill and scroll into place over 2 to 3.5 s
  void ChangeBG(bool bMatch);  // match or normal background
  // The strip drawn again with the current mode's symbols, at the same symbol indices (no new
  // draw, so the next spin's result is untouched): a switched mode shows its own board.
  void ShowModeSymbols();

  void Start() override;
  void LateUpdate() override;  // after the frame's tweens: show what is in the window
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void ShowWindowOnly();

  std::vector<int> stripIndices_;  // symbol index of each strip renderer
  engine::Vec3 home_{};            // local position of contentView when the cell started
  engine::Tween scroll_;           // the running scroll, if any
};
