#pragma once
// The rules of one spin, free of scene objects: which of the eight pay lines match on nine
// symbol indices, the group counts, and the win for a mode and a bet. The slot machine calls
// it after every spin; the mathematics tool calls it to compute the game's return.

#include <array>
#include <cstdint>
#include <string_view>

// Play mode: what a spin stakes and which symbol set and pay table it uses.
enum class SlotGameType { NORMAL = 0, VIP = 1, VVIP = 2 };

// The eight pay lines, in the order they are evaluated.
enum class SlotLineType {
  TOP_HORIZONTAL = 0,
  MID_HORIZONTAL = 1,
  BTM_HORIZONTAL = 2,
  LEFT_VERTICAL = 3,
  MDI_VERTICAL = 4,
  RIGHT_VERTICAL = 5,
  LT_CROSS = 6,
  RT_CROSS = 7,
};

namespace LineEvaluation {

inline constexpr int kLineCount = 8;
inline constexpr int kCellCount = 9;

// Cells (numbered row by row from the top left) of each line, in line order.
inline constexpr std::array<std::array<int, 3>, kLineCount> kLineCells{{
    {0, 1, 2},
    {3, 4, 5},
    {6, 7, 8},  // rows
    {0, 3, 6},
    {1, 4, 7},
    {2, 5, 8},  // columns
    {0, 4, 8},
    {2, 4, 6},  // diagonals
}};

// The member name of a line, as the game logs it ("MID_HORIZONTAL").
std::string_view LineTypeName(SlotLineType line);
// The member name of a mode ("NORMAL", "VIP", "VVIP"), as the dump and the tools show it.
std::string_view GameTypeName(SlotGameType mode);

// The group bonuses, each paid once per spin.
enum class Bonus { BOTH_CROSSES, TWO_ROWS, THREE_ROWS, TWO_COLUMNS, THREE_COLUMNS, CENTER_CROSS };
inline constexpr int kBonusCount = 6;

// Pay of one matched line whose first cell shows `symbol`, in bets (B).
int LinePayInBets(SlotGameType mode, int symbol);

struct Result {
  std::array<bool, kLineCount> matched{};  // per line, in line order
  int matchCount = 0;
  int crossCount = 0;
  int horizontalCount = 0;
  int verticalCount = 0;
  int centerCrossCount = 0;
  std::array<int, kLineCount> linePayInBets{};  // 0 for lines that did not match
  std::array<int, kBonusCount> bonusInBets{};   // per Bonus
  int winInBets = 0;                            // lines plus bonuses
  int score = 0;                                // winInBets x bet in coins, held at the int limit rather than wrapping
};

// Evaluates nine symbol indices (cells 0..8) for a mode and a bet in coins.
Result Evaluate(const std::array<int, kCellCount>& symbols, SlotGameType mode, int betting);

// Whether any line matches: Evaluate's matchCount > 0, without branches, so that the many
// boards that pay nothing (seven in ten in the normal mode) are told apart cheaply.
inline bool AnyLineMatches(const std::array<int, kCellCount>& s) {
  bool any = false;
  for (const auto& line : kLineCells)
    any |= (s[static_cast<std::size_t>(line[0])] == s[static_cast<std::size_t>(line[1])]) &
           (s[static_cast<std::size_t>(line[1])] == s[static_cast<std::size_t>(line[2])]);
  return any;
}

}  // namespace LineEvaluation
