#pragma once
// One reel cell: a vertical strip of symbol renderers under `contentView` that a spin refills
// with random symbols and slides into place, and the cell's own background renderer. The
// symbol drawn for strip position 13 is the cell's result.

#include <vector>

#include "engine/scene/component.h"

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

  SlotRoulette() = default;

  void ChangeRandomSprite();   // refill the strip and set goalIndex
  void RouletteAction();       // refill and scroll into place over 2 to 3.5 s
  void ChangeBG(bool bMatch);  // match or normal background

  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;
};
