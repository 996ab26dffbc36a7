#pragma once
// The words and numbers of the pay-table screen for one mode. Every pay is read off the
// rules the slot machine spins by (LineEvaluation) and every odd off the exact count of all
// boards (SlotMathematics), so the screen cannot drift from the game.

#include <array>
#include <string>

#include "slot/LineEvaluation.h"
#include "slot/SlotMathematics.h"

namespace PaytableTexts {

std::string Title(SlotGameType mode);      // "NORMAL PAY TABLE"
std::string LinesNote();                   // which lines pay
std::string StakeNote(SlotGameType mode);  // what BET means in this mode

// "x3 pays 2 x BET"; coupon modes add the coins a coupon of stake brings.
std::string LinePay(SlotGameType mode, int symbol);

// The group bonuses in LineEvaluation::Bonus order.
struct BonusRow {
  std::string name;  // "Both diagonals"
  std::string pay;   // "+2 x BET"
};
std::array<BonusRow, LineEvaluation::kBonusCount> Bonuses(SlotGameType mode);

// "Return: 40.92 % of coins staked" (NORMAL); "Return: 12.49 coins per coupon" (VIP, VVIP).
std::string Return(const SlotMathematics::SpinFigures& figures);
// "Hit frequency: 28.14 % of spins": how often at least one line matches.
std::string HitFrequency(const SlotMathematics::SpinFigures& figures);
// For a symbol set the mathematics cannot count (empty, or past SlotMathematics::kMaxSymbols).
std::string ReturnUnknown();
std::string HitFrequencyUnknown();

}  // namespace PaytableTexts
