#pragma once
// The pay-table screen, opened from the help buttons of the main and VIP panels: the line
// pays of the current mode's symbols, the group bonuses, and the exact return and hit
// frequency of that mode, counted when the screen opens. The back key closes it.

#include <array>
#include <vector>

#include "slot/LineEvaluation.h"
#include "ui/BackButtonSupportBehaviour.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class PaytablePanel : public BackButtonSupportBehaviour {
  ENGINE_COMPONENT(PaytablePanel)
 public:
  engine::Label* titleLabel = nullptr;       // "VIP PAY TABLE"
  engine::Label* linesNoteLabel = nullptr;   // which lines pay
  engine::Label* stakeNoteLabel = nullptr;   // what BET means in this mode
  std::vector<engine::GameObject*> rows;     // one per symbol, at least as many as the largest set
  std::vector<engine::Image*> rowIcons;      // the symbol of each row
  std::vector<engine::Label*> rowPayLabels;  // "x3 pays 2 x BET"
  std::array<engine::Label*, LineEvaluation::kBonusCount> bonusNameLabels{};
  std::array<engine::Label*, LineEvaluation::kBonusCount> bonusPayLabels{};
  engine::Label* returnLabel = nullptr;  // the exact return of the mode
  engine::Label* hitLabel = nullptr;     // how often a spin matches a line

  SlotGameType shownMode = SlotGameType::NORMAL;  // the mode written last

  void HelpButtonAction();   // opens the screen for the machine's current mode
  void CloseButtonAction();  // hides it
  // Writes every label for `mode`, with the symbols of that mode's set on the machine.
  void Refresh(SlotGameType mode);

  // Onto the back-key stack, then the labels for the machine's current mode.
  void OnEnable() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;
};
