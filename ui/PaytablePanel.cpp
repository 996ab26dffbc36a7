/*
 * Fills the pay-table screen each time it is enabled. The help button only activates the object;
 * OnEnable then takes the machine's current mode and Refresh writes the labels, with the wording
 * from PaytableTexts and the odds from SlotMathematics. The size of the mode's sprite set decides
 * both how many rows show and which odds are counted.
 */
#include "ui/PaytablePanel.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/inspector.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "slot/LineEvaluation.h"
#include "slot/SlotMachine.h"
#include "slot/SlotMathematics.h"
#include "ui/PaytableTexts.h"

namespace {

// The sprites of a mode's set: its size is the symbol count the odds are counted for.
const std::vector<std::string>& SpritesOf(const SlotMachine& machine, SlotGameType mode) {
  // NORMAL leaves the switch for the return below it, so a value outside the three modes also gets
  // the normal set.
  switch (mode) {
    case SlotGameType::VIP:
      return machine.normalVipFruiteSprites;
    case SlotGameType::VVIP:
      return machine.vvipFruiteSprites;
    case SlotGameType::NORMAL:
      break;
  }
  return machine.fruiteSprites;
}

void SetText(engine::Label* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void PaytablePanel::HelpButtonAction() { gameObject().SetActive(true); }

void PaytablePanel::CloseButtonAction() { gameObject().SetActive(false); }

void PaytablePanel::OnEnable() {
  BackButtonSupportBehaviour::OnEnable();
  const SlotMachine* machine = SlotMachine::Instance();
  Refresh(machine ? machine->gameType : SlotGameType::NORMAL);
}

void PaytablePanel::Refresh(SlotGameType mode) {
  shownMode = mode;
  // Static, so the reference below stays valid when there is no machine. The empty set makes
  // symbols 0, which hides every row and ends in the unknown-odds texts.
  static const std::vector<std::string> kNoSprites;
  const SlotMachine* machine = SlotMachine::Instance();
  const std::vector<std::string>& sprites = machine ? SpritesOf(*machine, mode) : kNoSprites;
  const int symbols = static_cast<int>(sprites.size());

  SetText(titleLabel, PaytableTexts::Title(mode));
  SetText(linesNoteLabel, PaytableTexts::LinesNote());
  SetText(stakeNoteLabel, PaytableTexts::StakeNote(mode));
  // Rows past the set's size stay hidden; the scene builds enough for the largest set.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // With 7 symbols and 9 rows, rows 0 to 6 show and rows 7 and 8 are hidden; a hidden row keeps
    // its old icon and text until a larger set rewrites it.
    const bool shown = static_cast<int>(i) < symbols;
    if (rows[i]) rows[i]->SetActive(shown);
    if (!shown) continue;
    // The icon and label lists may be shorter than rows or hold nulls; those entries are skipped.
    if (i < rowIcons.size() && rowIcons[i]) rowIcons[i]->sprite = sprites[i];
    if (i < rowPayLabels.size()) SetText(rowPayLabels[i], PaytableTexts::LinePay(mode, static_cast<int>(i)));
  }
  const auto bonuses = PaytableTexts::Bonuses(mode);
  for (std::size_t i = 0; i < bonuses.size(); ++i) {
    SetText(bonusNameLabels[i], bonuses[i].name);
    SetText(bonusPayLabels[i], bonuses[i].pay);
  }

  // ComputeFigures is called only for 1 to kMaxSymbols symbols. Both labels are written before
  // returning, so the odds of an earlier mode don't stay on the screen.
  if (symbols < 1 || symbols > SlotMathematics::kMaxSymbols) {
    SetText(returnLabel, PaytableTexts::ReturnUnknown());
    SetText(hitLabel, PaytableTexts::HitFrequencyUnknown());
    return;
  }
  // Exact, and well under a millisecond: counted afresh on every opening.
  const SlotMathematics::SpinFigures figures = SlotMathematics::ComputeFigures(mode, symbols);
  SetText(returnLabel, PaytableTexts::Return(figures));
  SetText(hitLabel, PaytableTexts::HitFrequency(figures));
}

void PaytablePanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(titleLabel);
  map.Remap(linesNoteLabel);
  map.Remap(stakeNoteLabel);
  // Taken by reference, so that the map works on the stored pointers and not on copies.
  for (auto& row : rows) map.Remap(row);
  for (auto& icon : rowIcons) map.Remap(icon);
  for (auto& label : rowPayLabels) map.Remap(label);
  for (auto& label : bonusNameLabels) map.Remap(label);
  for (auto& label : bonusPayLabels) map.Remap(label);
  map.Remap(returnLabel);
  map.Remap(hitLabel);
}

void PaytablePanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["shownMode"] = LineEvaluation::GameTypeName(shownMode);
  out["titleLabel"] = engine::RefPath(titleLabel);
  out["returnLabel"] = engine::RefPath(returnLabel);
  out["hitLabel"] = engine::RefPath(hitLabel);
  auto& rowPaths = out["rows"] = nlohmann::json::array();
  for (const engine::GameObject* row : rows) rowPaths.push_back(engine::RefPath(row));
}
