/*
 * Scores a board of nine symbols by testing each pay line, tallying the matches into groups and
 * adding group bonuses to the line pays. Evaluate drives the work: CountGroups files each matched
 * line, and AddBonuses reads the tallies once all lines are done. Amounts stay in bets until the
 * last step turns them into coins.
 */
#include "slot/LineEvaluation.h"

#include <algorithm>
#include <limits>

namespace LineEvaluation {

std::string_view LineTypeName(SlotLineType line) {
  static constexpr std::array<std::string_view, kLineCount> kNames{"TOP_HORIZONTAL", "MID_HORIZONTAL", "BTM_HORIZONTAL",
                                                                   "LEFT_VERTICAL",  "MDI_VERTICAL",   "RIGHT_VERTICAL",
                                                                   "LT_CROSS",       "RT_CROSS"};
  // The unsigned cast turns a negative value into a huge one, so the single comparison below
  // catches both ends; such a line gets an empty name.
  const auto index = static_cast<std::size_t>(line);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::string_view GameTypeName(SlotGameType mode) {
  switch (mode) {
    case SlotGameType::VIP:
      return "VIP";
    case SlotGameType::VVIP:
      return "VVIP";
    case SlotGameType::NORMAL:
      break;
  }
  return "NORMAL";
}

int LinePayInBets(SlotGameType mode, int symbol) {
  if (mode == SlotGameType::NORMAL) return symbol == 0 ? 2 : 1;
  // Coupon modes pay richer on the first three symbols and nothing above them.
  switch (symbol) {
    case 0:
      return 6;
    case 1:
      return 4;
    case 2:
      return 2;
    default:
      return 0;
  }
}

namespace {

// The middle row and middle column count twice, once in their own group and once towards the
// centre cross.
void CountGroups(SlotLineType line, Result& r) {
  switch (line) {
    case SlotLineType::TOP_HORIZONTAL:
    case SlotLineType::BTM_HORIZONTAL:
      ++r.horizontalCount;
      break;
    case SlotLineType::MID_HORIZONTAL:
      ++r.horizontalCount;
      ++r.centerCrossCount;
      break;
    case SlotLineType::LEFT_VERTICAL:
    case SlotLineType::RIGHT_VERTICAL:
      ++r.verticalCount;
      break;
    case SlotLineType::MDI_VERTICAL:
      ++r.verticalCount;
      ++r.centerCrossCount;
      break;
    case SlotLineType::LT_CROSS:
    case SlotLineType::RT_CROSS:
      ++r.crossCount;
      break;
  }
}

// Needs the final tallies. The tests are for equality, so three rows earn 3 and not 2 + 3. A board
// of nine equal symbols gets 2 + 3 + 3 + 2 = 10 bets; with symbol 0 in NORMAL its eight lines add
// 16, making 26.
void AddBonuses(Result& r) {
  auto& b = r.bonusInBets;
  if (r.crossCount == 2) b[static_cast<int>(Bonus::BOTH_CROSSES)] = 2;
  if (r.horizontalCount == 2) b[static_cast<int>(Bonus::TWO_ROWS)] = 2;
  if (r.horizontalCount == 3) b[static_cast<int>(Bonus::THREE_ROWS)] = 3;
  if (r.verticalCount == 2) b[static_cast<int>(Bonus::TWO_COLUMNS)] = 2;
  if (r.verticalCount == 3) b[static_cast<int>(Bonus::THREE_COLUMNS)] = 3;
  if (r.centerCrossCount == 2) b[static_cast<int>(Bonus::CENTER_CROSS)] = 2;
}

}  // namespace

Result Evaluate(const std::array<int, kCellCount>& symbols, SlotGameType mode, int betting) {
  Result r;
  for (int i = 0; i < kLineCount; ++i) {
    const auto& cells = kLineCells[static_cast<std::size_t>(i)];
    const int first = symbols[static_cast<std::size_t>(cells[0])];
    if (first != symbols[static_cast<std::size_t>(cells[1])] || first != symbols[static_cast<std::size_t>(cells[2])])
      continue;
    r.matched[static_cast<std::size_t>(i)] = true;
    ++r.matchCount;
    CountGroups(static_cast<SlotLineType>(i), r);
    r.linePayInBets[static_cast<std::size_t>(i)] = LinePayInBets(mode, first);
  }
  AddBonuses(r);
  for (int pay : r.linePayInBets) r.winInBets += pay;
  for (int bonus : r.bonusInBets) r.winInBets += bonus;
  // A huge bet must not wrap the win into a negative number.
  const std::int64_t coins = static_cast<std::int64_t>(r.winInBets) * betting;
  r.score = static_cast<int>(
      std::clamp<std::int64_t>(coins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  return r;
}

}  // namespace LineEvaluation
