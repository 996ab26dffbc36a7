#include "slot/SpinEnumeration.h"

namespace SlotMathematics {

SpinCounts CountSpinsOneByOne(SlotGameType mode, int symbols) {
  CheckSymbolCount(symbols);
  SpinCounts counts;
  counts.mode = mode;
  counts.symbols = symbols;
  std::array<int, LineEvaluation::kCellCount> board{};
  while (true) {
    counts.Add(LineEvaluation::Evaluate(board, mode, 1), 1);
    // Next board, counting in base n with cell 8 as the lowest digit.
    int cell = LineEvaluation::kCellCount - 1;
    while (cell >= 0 && ++board[static_cast<std::size_t>(cell)] == symbols) board[static_cast<std::size_t>(cell--)] = 0;
    if (cell < 0) return counts;
  }
}

}  // namespace SlotMathematics
