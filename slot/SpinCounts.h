#pragma once
// Exact integer tallies of one mode's spins over all n^9 boards of n equally likely symbols.
// Both ways of counting (board by board, or by corners and centre) fill this same table, so
// they can be compared value for value.

#include <array>
#include <cstdint>
#include <vector>

#include "slot/LineEvaluation.h"

namespace SlotMathematics {

// Largest symbol count counted: 50^9 boards times the square of the largest win still fits
// in 64 bits, and no symbol set comes near it.
inline constexpr int kMaxSymbols = 50;

// n^9, the number of boards of n symbols.
std::uint64_t BoardCount(int symbols);

// Throws std::invalid_argument naming the count unless 1 <= symbols <= kMaxSymbols.
void CheckSymbolCount(int symbols);

struct SpinCounts {
  SlotGameType mode = SlotGameType::NORMAL;
  int symbols = 0;
  std::uint64_t boards = 0;                                                        // boards tallied
  std::array<std::uint64_t, LineEvaluation::kLineCount + 1> boardsByMatchCount{};  // 0..8 lines matched
  std::array<std::uint64_t, LineEvaluation::kLineCount> linePaySum{};              // per line, pay in bets x boards
  std::array<std::uint64_t, LineEvaluation::kBonusCount> bonusSum{};               // per bonus, in bets x boards
  std::vector<std::uint64_t> boardsByWin;                                          // index: win in bets

  // Tallies `weight` boards that all evaluate to `result`.
  void Add(const LineEvaluation::Result& result, std::uint64_t weight);

  bool operator==(const SpinCounts&) const = default;
};

}  // namespace SlotMathematics
