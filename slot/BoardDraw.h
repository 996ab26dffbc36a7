#pragma once
// A whole board from one draw: the nine cells of n symbols are the nine base-n digits of one
// uniform number below n^9 (drawn without bias by UniformBelow), so every board is equally
// likely and a spin costs one draw from the engine instead of nine. The digits are taken by
// multiplying with a precomputed reciprocal, not by nine divisions.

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
    // x / n == (x * m) >> (kDividendBits + l) for every x below 2^kDividendBits, with
    // 2^l >= n and m = ceil(2^(kDividendBits + l) / n) (Granlund and Montgomery).
    shift_ = kDividendBits + static_cast<int>(std::bit_width(n_ - 1));
    magic_ = static_cast<std::uint64_t>(((UInt128{1} << shift_) + n_ - 1) / n_);
  }

  std::uint64_t boards() const { return boards_; }

  template <typename Engine>
  void Draw(Engine& engine, std::array<int, LineEvaluation::kCellCount>& board) const {
    Fill(UniformBelow(engine, boards_), board);
  }

  // The board numbered `number` (below boards()): cell i is its i-th base-n digit, lowest first.
  void Fill(std::uint64_t number, std::array<int, LineEvaluation::kCellCount>& board) const {
    std::uint64_t digits = number;
    for (int& cell : board) {
      const auto quotient = static_cast<std::uint64_t>((static_cast<UInt128>(digits) * magic_) >> shift_);
      cell = static_cast<int>(digits - quotient * n_);
      digits = quotient;
    }
  }

 private:
  static constexpr int kDividendBits = 52;  // 50^9 < 2^51
  static_assert(kMaxSymbols <= 50);

  std::uint64_t n_;
  std::uint64_t boards_ = 1;
  int shift_ = 0;
  std::uint64_t magic_ = 0;
};

}  // namespace SlotMathematics
