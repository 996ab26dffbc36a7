#include "slot/SlotMathematics.h"

namespace SlotMathematics {

int StakeUnitInCoins(SlotGameType mode) { return mode == SlotGameType::NORMAL ? 1 : kCoinsPerCoupon; }

namespace {

using Board = std::array<int, LineEvaluation::kCellCount>;

// Cells the count fixes first, and the two pairs of edge cells that are then independent.
// Each edge cell closes one outer line (with two corners) and, together with its partner,
// the middle line through the centre.
constexpr std::array<int, 5> kFixedCells{0, 2, 4, 6, 8};
constexpr int kCentre = 4;
struct EdgePair {
  std::array<int, 2> edge;                         // cells
  std::array<std::array<int, 2>, 2> outerCorners;  // corners of each edge's outer line
};
constexpr EdgePair kTopBottom{{1, 7}, {{{0, 2}, {6, 8}}}};  // top row, bottom row, middle column
constexpr EdgePair kLeftRight{{3, 5}, {{{0, 6}, {2, 8}}}};  // left column, right column, middle row

// The values of one edge cell that behave alike: the one closing its outer line (only when
// the two corners agree), the centre's, and all the others.
struct EdgeValue {
  int example = 0;           // one value of the class, to build a real board from
  std::uint64_t values = 0;  // how many symbols fall in the class
  bool bOuter = false;       // closes the outer line
  bool bCentre = false;      // equals the centre
};

struct EdgeValues {
  std::array<EdgeValue, 3> classes{};
  int size = 0;
};

EdgeValues ClassesOfEdge(const Board& board, const std::array<int, 2>& corners, int symbols) {
  EdgeValues out;
  const int centre = board[kCentre];
  const int corner = board[static_cast<std::size_t>(corners[0])];
  const bool bLine = corner == board[static_cast<std::size_t>(corners[1])];
  if (bLine) out.classes[static_cast<std::size_t>(out.size++)] = {corner, 1, true, corner == centre};
  if (!bLine || corner != centre) out.classes[static_cast<std::size_t>(out.size++)] = {centre, 1, false, true};
  const int special = out.size;
  if (symbols > special) {
    int other = 0;
    while (other == out.classes[0].example || (special == 2 && other == out.classes[1].example)) ++other;
    out.classes[static_cast<std::size_t>(out.size++)] = {other, static_cast<std::uint64_t>(symbols - special), false,
                                                         false};
  }
  return out;
}

// The ways an edge pair can fill, grouped by which of its three lines match: bit 0 the first
// outer line, bit 1 the second, bit 2 the middle line. With the fixed cells given, the lines
// that match decide the whole evaluation, so one example board stands for each group.
struct PairOutcomes {
  std::array<std::uint64_t, 8> ways{};
  std::array<std::array<int, 2>, 8> example{};
};

PairOutcomes OutcomesOfPair(const Board& board, const EdgePair& pair, int symbols) {
  const EdgeValues first = ClassesOfEdge(board, pair.outerCorners[0], symbols);
  const EdgeValues second = ClassesOfEdge(board, pair.outerCorners[1], symbols);
  PairOutcomes out;
  for (int i = 0; i < first.size; ++i) {
    for (int j = 0; j < second.size; ++j) {
      const EdgeValue& a = first.classes[static_cast<std::size_t>(i)];
      const EdgeValue& b = second.classes[static_cast<std::size_t>(j)];
      const auto mask =
          static_cast<std::size_t>((a.bOuter ? 1 : 0) | (b.bOuter ? 2 : 0) | (a.bCentre && b.bCentre ? 4 : 0));
      out.ways[mask] += a.values * b.values;
      out.example[mask] = {a.example, b.example};
    }
  }
  return out;
}

void CountWithCornersAndCentre(const Board& fixed, std::uint64_t weight, SlotGameType mode, int symbols,
                               SpinCounts& counts) {
  const PairOutcomes topBottom = OutcomesOfPair(fixed, kTopBottom, symbols);
  const PairOutcomes leftRight = OutcomesOfPair(fixed, kLeftRight, symbols);
  Board board = fixed;
  auto place = [&board](const EdgePair& pair, const std::array<int, 2>& values) {
    board[static_cast<std::size_t>(pair.edge[0])] = values[0];
    board[static_cast<std::size_t>(pair.edge[1])] = values[1];
  };
  for (std::size_t a = 0; a < 8; ++a) {
    if (topBottom.ways[a] == 0) continue;
    place(kTopBottom, topBottom.example[a]);
    for (std::size_t b = 0; b < 8; ++b) {
      if (leftRight.ways[b] == 0) continue;
      place(kLeftRight, leftRight.example[b]);
      counts.Add(LineEvaluation::Evaluate(board, mode, 1), weight * topBottom.ways[a] * leftRight.ways[b]);
    }
  }
}

// Symbols from this index up pay alike on a line, so which of them a cell shows only matters
// through equalities with other cells.
int FirstInterchangeableSymbol(SlotGameType mode, int symbols) {
  const int lastPay = LineEvaluation::LinePayInBets(mode, symbols - 1);
  int first = symbols - 1;
  while (first > 0 && LineEvaluation::LinePayInBets(mode, first - 1) == lastPay) --first;
  return first;
}

// Visits the corners and centre up to renaming of interchangeable symbols: those take the
// labels first, first + 1, ... in order of first appearance, and each visit carries how many
// real fillings it stands for (a falling factorial of the interchangeable symbols).
struct FixedCellWalk {
  SlotGameType mode;
  int symbols;
  int first;  // first interchangeable symbol
  SpinCounts& counts;

  void Visit(Board& board, std::size_t position, int labelsUsed, std::uint64_t weight) const {
    if (position == kFixedCells.size()) {
      CountWithCornersAndCentre(board, weight, mode, symbols, counts);
      return;
    }
    int& cell = board[static_cast<std::size_t>(kFixedCells[position])];
    for (int value = 0; value < first + labelsUsed; ++value) {
      cell = value;
      Visit(board, position + 1, labelsUsed, weight);
    }
    const int fresh = first + labelsUsed;
    if (fresh < symbols) {
      cell = fresh;
      Visit(board, position + 1, labelsUsed + 1, weight * static_cast<std::uint64_t>(symbols - fresh));
    }
  }
};

}  // namespace

SpinCounts CountSpins(SlotGameType mode, int symbols) {
  CheckSymbolCount(symbols);
  SpinCounts counts;
  counts.mode = mode;
  counts.symbols = symbols;
  Board board{};
  const FixedCellWalk walk{mode, symbols, FirstInterchangeableSymbol(mode, symbols), counts};
  walk.Visit(board, 0, 0, 1);
  return counts;
}

}  // namespace SlotMathematics
