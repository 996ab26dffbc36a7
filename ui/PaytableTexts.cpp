#include "ui/PaytableTexts.h"

#include <cstdio>

namespace PaytableTexts {

namespace {

using LineEvaluation::Bonus;
using Board = std::array<int, LineEvaluation::kCellCount>;

bool IsCouponMode(SlotGameType mode) { return mode != SlotGameType::NORMAL; }

// "2 x BET"; in a coupon mode also what that is in coins for each coupon staked.
std::string PayInBets(SlotGameType mode, int bets) {
  std::string text = std::to_string(bets) + " x BET";
  if (IsCouponMode(mode))
    text += " = " + std::to_string(bets * SlotMathematics::StakeUnitInCoins(mode)) + " coins a coupon";
  return text;
}

std::string Fixed2(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// A board (cells row by row from the top left; the numbers only tell symbols apart) on which
// exactly this one bonus is paid. The screen reads each bonus off the evaluation of its board
// rather than keeping a copy of the bonus table.
struct BonusBoard {
  Bonus bonus;
  const char* name;
  Board board;
};
constexpr std::array<BonusBoard, LineEvaluation::kBonusCount> kBonusBoards{{
    {Bonus::BOTH_CROSSES, "Both diagonals", {0, 1, 0, 2, 0, 3, 0, 4, 0}},
    {Bonus::TWO_ROWS, "Two rows", {0, 0, 0, 1, 1, 1, 2, 3, 4}},
    {Bonus::THREE_ROWS, "Three rows", {0, 0, 0, 1, 1, 1, 2, 2, 2}},
    {Bonus::TWO_COLUMNS, "Two columns", {0, 1, 2, 0, 1, 3, 0, 1, 4}},
    {Bonus::THREE_COLUMNS, "Three columns", {0, 1, 2, 0, 1, 2, 0, 1, 2}},
    {Bonus::CENTER_CROSS, "Middle row + column", {0, 1, 2, 1, 1, 1, 3, 1, 4}},
}};

}  // namespace

std::string Title(SlotGameType mode) {
  switch (mode) {
    case SlotGameType::VIP:
      return "VIP PAY TABLE";
    case SlotGameType::VVIP:
      return "VVIP PAY TABLE";
    case SlotGameType::NORMAL:
      break;
  }
  return "NORMAL PAY TABLE";
}

std::string LinesNote() { return "Three alike on a row, a column or a diagonal pays"; }

std::string StakeNote(SlotGameType mode) {
  if (IsCouponMode(mode))
    return "Paid in coins: a BET is " + std::to_string(SlotMathematics::StakeUnitInCoins(mode)) +
           " coins per coupon staked";
  return "Paid in coins: BET is the coins staked on a spin";
}

std::string LinePay(SlotGameType mode, int symbol) {
  const int bets = LineEvaluation::LinePayInBets(mode, symbol);
  // A line that pays nothing still counts towards the bonuses.
  if (bets == 0) return "x3 pays 0, counts for the bonuses";
  return "x3 pays " + PayInBets(mode, bets);
}

std::array<BonusRow, LineEvaluation::kBonusCount> Bonuses(SlotGameType mode) {
  std::array<BonusRow, LineEvaluation::kBonusCount> rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BonusBoard& b = kBonusBoards[i];
    // A bet of 1 coin gives the win in bets.
    const LineEvaluation::Result result = LineEvaluation::Evaluate(b.board, mode, 1);
    rows[i] = {b.name, "+" + PayInBets(mode, result.bonusInBets[static_cast<std::size_t>(b.bonus)])};
  }
  return rows;
}

std::string Return(const SlotMathematics::SpinFigures& figures) {
  if (IsCouponMode(figures.mode)) return "Return: " + Fixed2(figures.coinsPerStakeUnit) + " coins per coupon";
  return "Return: " + Fixed2(100 * figures.expectedWinInBets) + " % of coins staked";
}

std::string HitFrequency(const SlotMathematics::SpinFigures& figures) {
  return "Hit frequency: " + Fixed2(100 * figures.hitFrequency) + " % of spins";
}

std::string ReturnUnknown() { return "Return: not known for this symbol set"; }
std::string HitFrequencyUnknown() { return "Hit frequency: not known"; }

}  // namespace PaytableTexts
