/*
 * Supplies the board total, the range check on symbol counts and the weighted tally behind a
 * mode's exact figures. One Add can stand for many boards with the same result, so every sum grows
 * by weight times value.
 */
#include "slot/SpinCounts.h"

#include <stdexcept>
#include <string>

namespace SlotMathematics {

std::uint64_t BoardCount(int symbols) {
  std::uint64_t boards = 1;
  // One factor per cell: 8 symbols give 8^9 = 134,217,728 boards.
  for (int cell = 0; cell < LineEvaluation::kCellCount; ++cell) boards *= static_cast<std::uint64_t>(symbols);
  return boards;
}

void CheckSymbolCount(int symbols) {
  if (symbols < 1 || symbols > kMaxSymbols)
    throw std::invalid_argument("a symbol set must hold 1 to " + std::to_string(kMaxSymbols) + " symbols, not " +
                                std::to_string(symbols));
}

void SpinCounts::Add(const LineEvaluation::Result& result, std::uint64_t weight) {
  if (weight == 0) return;  // keeps the win table free of empty tail entries
  boards += weight;
  boardsByMatchCount[static_cast<std::size_t>(result.matchCount)] += weight;
  for (std::size_t line = 0; line < linePaySum.size(); ++line)
    linePaySum[line] += weight * static_cast<std::uint64_t>(result.linePayInBets[line]);
  for (std::size_t bonus = 0; bonus < bonusSum.size(); ++bonus)
    bonusSum[bonus] += weight * static_cast<std::uint64_t>(result.bonusInBets[bonus]);
  const auto win = static_cast<std::size_t>(result.winInBets);
  // The index is the win itself, so a win of 12 needs 13 entries.
  if (win >= boardsByWin.size()) boardsByWin.resize(win + 1);
  boardsByWin[win] += weight;
}

}  // namespace SlotMathematics
