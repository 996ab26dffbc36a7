#pragma once
// Plays many seeded spins of a mode through the game's own evaluation, on every core, as a
// cross-check of the exact counts. Spins are dealt in fixed chunks, each with its own seeded
// engine, so the same seed gives the same tally whatever the number of threads.
// The game's own random source is left alone: the simulator has engines of its own.

#include <array>
#include <cstdint>
#include <vector>

#include "slot/LineEvaluation.h"

namespace SlotMathematics {

struct SimulationOptions {
  std::uint64_t spins = 1'000'000;  // per mode
  std::uint64_t seed = 1;
  int threads = 0;  // 0: every core this process may run on
};

// Integer sums over simulated spins; enough to give every figure and its standard error.
struct SpinTally {
  std::uint64_t spins = 0;
  std::array<std::uint64_t, LineEvaluation::kLineCount + 1> spinsByMatchCount{};
  std::vector<std::uint64_t> spinsByWin;  // index: win in bets
  // Per line and per bonus: its pay, its square, and its product with the spin's win, in bets.
  std::array<std::uint64_t, LineEvaluation::kLineCount> linePaySum{}, linePaySquareSum{}, linePayWinSum{};
  std::array<std::uint64_t, LineEvaluation::kBonusCount> bonusSum{}, bonusSquareSum{}, bonusWinSum{};

  void Add(const LineEvaluation::Result& result);
  void AddNoMatch(std::uint64_t count = 1);  // the same as Add for `count` spins with no line matched
  void Merge(const SpinTally& other);
  bool operator==(const SpinTally&) const = default;
};

// Cores this process may run on (its CPU affinity), at least 1.
int AvailableCores();

// Spins per chunk: each chunk is one seeded engine and one unit of work for a thread.
inline constexpr std::uint64_t kSpinsPerChunk = 1u << 16;

// Threads a simulation runs on: the requested number, or every core, but no more than chunks.
int ThreadsFor(const SimulationOptions& options);

// Throws std::invalid_argument for a symbol count out of range.
SpinTally SimulateSpins(SlotGameType mode, int symbols, const SimulationOptions& options);

}  // namespace SlotMathematics
