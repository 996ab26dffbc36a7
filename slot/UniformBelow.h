#pragma once
// A uniform integer below a bound from a 64-bit random engine, without the bias of taking the
// remainder: the engine's output is scaled into [0, bound) by a 128-bit multiplication, and the
// few outputs that would make some results one step more likely are drawn again (Lemire's
// method). Most draws need no division at all.

#include <cstdint>
#include <limits>

namespace SlotMathematics {

__extension__ typedef unsigned __int128 UInt128;  // GCC and Clang; the extension keeps -Wpedantic quiet

// Uniform in [0, bound); bound must be at least 1. The engine must return all 64 bits.
template <typename Engine>
std::uint64_t UniformBelow(Engine& engine, std::uint64_t bound) {
  static_assert(Engine::min() == 0 && Engine::max() == std::numeric_limits<std::uint64_t>::max(),
                "the engine must produce 64 uniform bits");
  UInt128 product = static_cast<UInt128>(engine()) * bound;
  auto low = static_cast<std::uint64_t>(product);
  if (low < bound) {
    // 2^64 mod bound: the number of outputs that would land one result too often.
    const std::uint64_t threshold = (std::uint64_t{0} - bound) % bound;
    while (low < threshold) {
      product = static_cast<UInt128>(engine()) * bound;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

}  // namespace SlotMathematics
