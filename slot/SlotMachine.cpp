#include "slot/SlotMachine.h"

#include <nlohmann/json.hpp>

#include "engine/scene/object.h"
#include "slot/SlotRoulette.h"

namespace {
engine::Weak<SlotMachine> instance;
const std::string kNoSprite;
}  // namespace

SlotMachine* SlotMachine::Instance() { return instance.get(); }

SlotMachine::SlotMachine() {
  for (int line = 0; line < kLineCount; ++line) lineIndexInfo[line] = LineEvaluation::kLineCells[line];
  RegisterMethod("DoRoulette", &SlotMachine::DoRoulette);
  RegisterMethod("MakeResultLines", &SlotMachine::MakeResultLines);
  RegisterMethod("HoldButtonAction", &SlotMachine::HoldButtonAction);
}

void SlotMachine::Awake() { instance = this; }
void SlotMachine::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

// FIXME: the spin arrives in the next commits.
void SlotMachine::DoRoulette() {}
void SlotMachine::MakeResultLines() {}
void SlotMachine::HoldButtonAction() {}
void SlotMachine::RaceButtonAction() {}
bool SlotMachine::bNextBetting() const { return false; }

const std::vector<std::string>& SlotMachine::GetSpriteArray() const { return fruiteSprites; }
const std::string& SlotMachine::GetSpriteByIndex(int) const { return kNoSprite; }
int SlotMachine::GetRandomSpriteIndex() const { return 0; }
const std::string& SlotMachine::GetRandomSprite() const { return kNoSprite; }

void SlotMachine::DrawSlotLine(LINE_TYPE) {}
void SlotMachine::SpawnFloatingCoin(int, engine::Vec3, GAME_TYPE) {}
void SlotMachine::TestSpawnCoin(int) {}

void SlotMachine::InspectorFields(nlohmann::json& out) const { Component::InspectorFields(out); }
