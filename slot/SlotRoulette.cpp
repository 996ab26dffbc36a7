/*
 * Drives one reel cell: a strip of symbol renderers that scrolls behind a window and comes to rest
 * on a result. ChangeRandomSprite draws the whole strip and takes goalIndex from the symbol at
 * kGoalPosition, so the outcome is known before RouletteAction starts the scroll. When the scroll
 * ends the cell tells SlotMachine, which reads goalIndex for its evaluation. LateUpdate hides the
 * symbols outside the window each frame.
 */
#include "slot/SlotRoulette.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/ui/sprite_renderer.h"
#include "slot/SlotMachine.h"

// The order matters: the renderers must be collected before symbols are drawn, and the resting
// position must be read before a spin moves the strip. A strip that is too short is logged, and
// the cell carries on with what it has.
void SlotRoulette::Start() {
  if (contentView) {
    srArray = contentView->GetComponentsInChildren<engine::SpriteRenderer>();
    home_ = contentView->transform().localPosition();
  }
  bgSpriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (srArray.size() < static_cast<std::size_t>(kMinStripLength))
    engine::Current().log().Error(gameObject().Path() + ": a reel strip needs 14 symbol renderers, it has " +
                                  std::to_string(srArray.size()));
  // Every cell shows symbols and has a result before the first spin.
  ChangeRandomSprite();
  ShowWindowOnly();
}

void SlotRoulette::LateUpdate() { ShowWindowOnly(); }

void SlotRoulette::ChangeRandomSprite() {
  const SlotMachine* machine = SlotMachine::Instance();
  if (!machine) return;
  // Keeps one index per renderer, so ShowModeSymbols can later redraw the same strip from another
  // set.
  stripIndices_.assign(srArray.size(), 0);
  for (std::size_t i = 0; i < srArray.size(); ++i) {
    const int index = machine->GetRandomSpriteIndex();
    if (i == static_cast<std::size_t>(kGoalPosition)) goalIndex = index;
    stripIndices_[i] = index;
    srArray[i]->sprite = machine->GetSpriteByIndex(index);
  }
}

// Wraps the old indices into the new set instead of drawing afresh: index 9 in a set of 7 becomes
// 2. goalIndex follows, so it still names the symbol shown. The check for an empty set also
// prevents a division by zero.
void SlotRoulette::ShowModeSymbols() {
  const SlotMachine* machine = SlotMachine::Instance();
  if (!machine || machine->GetSpriteArray().empty()) return;
  const int symbols = static_cast<int>(machine->GetSpriteArray().size());
  for (std::size_t i = 0; i < srArray.size() && i < stripIndices_.size(); ++i) {
    stripIndices_[i] %= symbols;  // the modes' sets may differ in size
    if (i == static_cast<std::size_t>(kGoalPosition)) goalIndex = stripIndices_[i];
    srArray[i]->sprite = machine->GetSpriteByIndex(stripIndices_[i]);
  }
}

// The strip is displaced by kTravel and moved back to home_, so it ends exactly where the goal
// symbol belongs. Without a contentView the result is still drawn, but nothing scrolls.
void SlotRoulette::RouletteAction() {
  ChangeRandomSprite();  // the result of this spin is fixed from here
  if (!contentView) return;
  // Each cell draws its own duration, so the reels stop at different moments, but none is given
  // longer than the machine's wait before evaluation.
  const float duration = engine::Current().random().Range(kMinRouletteTime, SlotMachine::MaxRouletteTime);
  engine::Transform& strip = contentView->transform();
  // Two scrolls on one strip would both set its height, so the old one ends before the strip is
  // moved.
  scroll_.Kill();
  strip.SetLocalPosition({home_.x, home_.y - kTravel, home_.z});
  // The machine hears each cell come to rest: a click, and the whirr ends with the last.
  scroll_ = engine::Tween::LocalMoveY(strip, home_.y, duration).OnComplete([] {
    if (SlotMachine* machine = SlotMachine::Instance()) machine->CellStopped();
  });
}

void SlotRoulette::ChangeBG(bool bMatch) {
  const SlotMachine* machine = SlotMachine::Instance();
  if (!machine || !bgSpriteRenderer) return;
  bgSpriteRenderer->sprite = bMatch ? machine->matchBgSprite : machine->normalBgSprite;
}

void SlotRoulette::ShowWindowOnly() {
  // Runs every frame for every symbol: place the strip's symbols through one matrix for the
  // strip instead of walking up the hierarchy once per symbol.
  const float centre = transform().position().y;
  const engine::Mat4 stripToWorld = contentView ? contentView->transform().LocalToWorld() : engine::Mat4{};
  for (engine::SpriteRenderer* renderer : srArray) {
    const engine::GameObject& symbol = renderer->gameObject();
    const engine::Vec3 world = contentView && symbol.parent() == contentView
                                   ? stripToWorld.TransformPoint(symbol.transform().localPosition())
                                   : renderer->transform().position();
    // The edge counts as inside: with a half height of 1, a symbol 1.0 from the centre is shown
    // and one at 1.1 is hidden.
    renderer->SetEnabled(std::abs(world.y - centre) <= windowHalfHeight);
  }
}

// Redirects a cloned cell's pointers through the clone map. The loop takes each pointer by
// reference so that the entries of srArray themselves are rewritten.
void SlotRoulette::RemapReferences(const engine::CloneMap& map) {
  map.Remap(contentView);
  map.Remap(bgSpriteRenderer);
  for (engine::SpriteRenderer*& renderer : srArray) map.Remap(renderer);
}

void SlotRoulette::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["goalIndex"] = goalIndex;
  out["contentView"] = engine::RefPath(contentView);
  out["bgSpriteRenderer"] = engine::RefPath(bgSpriteRenderer);
  out["srArray"] = static_cast<int>(srArray.size());
  out["windowHalfHeight"] = windowHalfHeight;
}
