#pragma once
// A whole board from one draw: the nine cells of n symbols are the nine base-n digits of one
// uniform number below n^9 (drawn without bias by UniformBelow), so every board is equally
// likely and a spin costs one draw from the engine instead of nine. The digits are taken by
// multiplying with precomputed reciprocals, not by nine divisions.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "slot/LineEvaluation.h"
#include "slot/SpinCounts.h"
#include "slot/UniformBelow.h"

namespace SlotMathematics {

class BoardDraw {
 public:
  // 1 <= symbols <= kMaxSymbols, so that n^9 stays below 2^kDividendBits.
  explicit BoardDraw(int symbols) : n_(static_cast<std::uint64_t>(symbols)) {
    for (int cell = 0; cell < LineEvaluation::kCellCount; ++cell) boards_ *= n_;
    for (int cell = 0; cell < kLowCells; ++cell) lowBoards_ *= n_;
    cell_ = Divisor::For(n_);
    low_ = Divisor::For(lowBoards_);
  }

  std::uint64_t boards() const { return boards_; }

  template <typename Engine>
  void Draw(Engine& engine, std::array<int, LineEvaluation::kCellCount>& board) const {
    Fill(UniformBelow(engine, boards_), board);
  }

  // The board numbered `number` (below boards()): cell i is its i-th base-n digit, lowest first.
  // The low five digits and the high four are taken as two chains that do not wait on each other.
  void Fill(std::uint64_t number, std::array<int, LineEvaluation::kCellCount>& board) const {
    std::uint64_t high = low_.Divide(number);
    std::uint64_t low = number - high * lowBoards_;
    for (int cell = 0; cell < kLowCells; ++cell) {
      const std::uint64_t lowRest = cell_.DivideSmall(low);
      board[static_cast<std::size_t>(cell)] = static_cast<int>(low - lowRest * n_);
      low = lowRest;
      if (cell + kLowCells < LineEvaluation::kCellCount) {
        const std::uint64_t highRest = cell_.DivideSmall(high);
        board[static_cast<std::size_t>(cell + kLowCells)] = static_cast<int>(high - highRest * n_);
        high = highRest;
      }
    }
  }

 private:
  static constexpr int kDividendBits = 52;  // 50^9 < 2^51
  static constexpr int kLowCells = 5;
  static_assert(kMaxSymbols <= 50);

  static constexpr int kFreeBits = 64 - kDividendBits;  // above every dividend
  static_assert(kMaxSymbols <= (1 << kFreeBits));

  // x / d for every x below 2^kDividendBits: the high word of x * m, shifted down by l, with
  // m = ceil(2^(64 + l) / d) and 2^(kFreeBits + l) >= d (Granlund and Montgomery). A divisor up
  // to 2^kFreeBits, every n, needs no shift at all (l = 0), so each digit of a board costs one
  // multiplication; n^5 needs l up to 17, and shifting one 64-bit word by it is all that a
  // divisor known only at run time adds. m stays below 2^64 for every d from 2. The machine of
  // one symbol (d = 1) has one board, number 0, and 0 is all it divides: its m is 2^64 - 1.
  struct Divisor {
    std::uint64_t magic = 0;
    int shift = 0;  // l
    static Divisor For(std::uint64_t d) {
      if (d == 1) return {~std::uint64_t{0}, 0};
      const int shift = std::max(0, static_cast<int>(std::bit_width(d - 1)) - kFreeBits);
      return {static_cast<std::uint64_t>(((UInt128{1} << (64 + shift)) + d - 1) / d), shift};
    }
    std::uint64_t Divide(std::uint64_t x) const { return HighWord(x) >> shift; }
    // Divide for a divisor of at most 2^kFreeBits, whose shift is 0.
    std::uint64_t DivideSmall(std::uint64_t x) const { return HighWord(x); }
    std::uint64_t HighWord(std::uint64_t x) const {
      return static_cast<std::uint64_t>((static_cast<UInt128>(x) * magic) >> 64);
    }
  };

  std::uint64_t n_;
  std::uint64_t boards_ = 1, lowBoards_ = 1;
  Divisor cell_, low_;
};

}  // namespace SlotMathematics
