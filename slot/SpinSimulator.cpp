/*
 * Simulates spins on several threads and sums their outcomes into one integer tally. SimulateSpins
 * cuts the requested spins into chunks, and the threads take chunk numbers from an atomic counter
 * until none are left. SimulateChunk draws the boards of one chunk and passes only those with a
 * matching line to the full evaluation. Because the tallies are integer sums, merging them gives
 * the same total whichever thread ran which chunk.
 */
#include "slot/SpinSimulator.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <random>
#include <thread>

#include "engine/core/compat/available_cores.h"
#include "engine/core/compat/joining_thread.h"
#include "slot/BoardDraw.h"
#include "slot/SpinCounts.h"

namespace SlotMathematics {

void SpinTally::Add(const LineEvaluation::Result& result) {
  ++spins;
  ++spinsByMatchCount[static_cast<std::size_t>(result.matchCount)];
  const auto win = static_cast<std::uint64_t>(result.winInBets);
  // The table grows to reach the win: a first win of 12 makes it 13 entries long, the new ones
  // zero.
  if (win >= spinsByWin.size()) spinsByWin.resize(win + 1);
  ++spinsByWin[win];
  if (result.matchCount == 0) return;  // most spins: nothing else to add
  // Only the matched lines pay: one or two of the eight on nearly every paying spin.
  unsigned matched = 0;
  for (std::size_t line = 0; line < linePaySum.size(); ++line) matched |= unsigned{result.matched[line]} << line;
  for (; matched != 0; matched &= matched - 1) {
    const auto line = static_cast<std::size_t>(std::countr_zero(matched));
    const auto pay = static_cast<std::uint64_t>(result.linePayInBets[line]);
    linePaySum[line] += pay;
    linePaySquareSum[line] += pay * pay;
    linePayWinSum[line] += pay * win;
  }
  if (result.matchCount < 2) return;  // every bonus takes two lines or more
  for (std::size_t bonus = 0; bonus < bonusSum.size(); ++bonus) {
    const auto pay = static_cast<std::uint64_t>(result.bonusInBets[bonus]);
    bonusSum[bonus] += pay;
    bonusSquareSum[bonus] += pay * pay;
    bonusWinSum[bonus] += pay * win;
  }
}

void SpinTally::AddNoMatch(std::uint64_t count) {
  spins += count;
  spinsByMatchCount[0] += count;
  // The entry for a win of 0 must exist before it is added to.
  if (spinsByWin.empty()) spinsByWin.resize(1);
  spinsByWin[0] += count;
}

namespace {

template <std::size_t N>
void AddArrays(std::array<std::uint64_t, N>& into, const std::array<std::uint64_t, N>& from) {
  for (std::size_t i = 0; i < N; ++i) into[i] += from[i];
}

}  // namespace

void SpinTally::Merge(const SpinTally& other) {
  spins += other.spins;
  AddArrays(spinsByMatchCount, other.spinsByMatchCount);
  // Lengths differ with the largest win each tally has seen, and a thread that got no chunk has an
  // empty table. Taking the longer length makes the merged table independent of the order.
  if (other.spinsByWin.size() > spinsByWin.size()) spinsByWin.resize(other.spinsByWin.size());
  for (std::size_t win = 0; win < other.spinsByWin.size(); ++win) spinsByWin[win] += other.spinsByWin[win];
  AddArrays(linePaySum, other.linePaySum);
  AddArrays(linePaySquareSum, other.linePaySquareSum);
  AddArrays(linePayWinSum, other.linePayWinSum);
  AddArrays(bonusSum, other.bonusSum);
  AddArrays(bonusSquareSum, other.bonusSquareSum);
  AddArrays(bonusWinSum, other.bonusWinSum);
}

int AvailableCores() { return engine::compat::AvailableCores(); }

namespace {

// SplitMix64's finaliser: spreads nearby seeds (chunk 0, 1, 2, ...) over unrelated engines.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t ChunkSeed(std::uint64_t seed, SlotGameType mode, std::uint64_t chunk) {
  // Mixing between the steps keeps mode and chunk apart: a plain XOR would give mode 1, chunk 2
  // and mode 2, chunk 1 the same seed.
  return Mix(Mix(Mix(seed) ^ static_cast<std::uint64_t>(mode)) ^ chunk);
}

// The engine lives for one chunk, so the boards depend on its seed and not on what the thread ran
// before.
void SimulateChunk(SlotGameType mode, int symbols, std::uint64_t seed, std::uint64_t spins, SpinTally& tally) {
  // The standard fixes mt19937_64's output, so a seed replays the same spins everywhere.
  std::mt19937_64 engine(seed);
  std::array<int, LineEvaluation::kCellCount> board{};
  const BoardDraw draw(symbols);
  std::uint64_t paidNothing = 0;  // counted here and added once: most spins
  for (std::uint64_t spin = 0; spin < spins; ++spin) {
    draw.Draw(engine, board);
    if (LineEvaluation::AnyLineMatches(board))
      tally.Add(LineEvaluation::Evaluate(board, mode, 1));
    else
      ++paidNothing;
  }
  tally.AddNoMatch(paidNothing);
}

}  // namespace

namespace {

// Rounds up, so a remainder gets its own chunk: 65537 spins take (65537 + 65535) / 65536 = 2
// chunks, and 0 spins take none.
std::uint64_t ChunkCount(std::uint64_t spins) { return (spins + kSpinsPerChunk - 1) / kSpinsPerChunk; }

}  // namespace

int ThreadsFor(const SimulationOptions& options) {
  const int wanted = options.threads > 0 ? options.threads : AvailableCores();
  // At least one thread even for 0 spins, because SimulateSpins always works on tallies[0]. With 3
  // chunks and 8 threads wanted, the result is 3.
  return static_cast<int>(std::clamp<std::uint64_t>(ChunkCount(options.spins), 1, static_cast<std::uint64_t>(wanted)));
}

SpinTally SimulateSpins(SlotGameType mode, int symbols, const SimulationOptions& options) {
  // Checked before any thread starts, while the exception can still reach the caller.
  CheckSymbolCount(symbols);
  const std::uint64_t chunks = ChunkCount(options.spins);
  const int threads = ThreadsFor(options);
  std::atomic<std::uint64_t> nextChunk{0};
  // Each thread counts into a tally on its own stack (no shared cache lines) and hands it
  // over at the end; the threads share nothing else but the chunk counter.
  std::vector<SpinTally> tallies(static_cast<std::size_t>(threads));
  auto work = [&](SpinTally& result) {
    SpinTally tally;
    for (std::uint64_t chunk = nextChunk++; chunk < chunks; chunk = nextChunk++) {
      const std::uint64_t first = chunk * kSpinsPerChunk;
      // The last chunk may be short: 100000 spins make one chunk of 65536 and one of 34464.
      const std::uint64_t spins = std::min(kSpinsPerChunk, options.spins - first);
      SimulateChunk(mode, symbols, ChunkSeed(options.seed, mode, chunk), spins, tally);
    }
    result = std::move(tally);
  };
  {
    // The calling thread fills tallies[0] itself, so one thread fewer is started. The pool joins
    // its threads at the end of this block, and the tallies may be read only after that.
    std::vector<engine::compat::JoiningThread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, std::ref(tallies[static_cast<std::size_t>(t)]));
    work(tallies[0]);
  }
  SpinTally total;
  for (const SpinTally& tally : tallies) total.Merge(tally);
  return total;
}

}  // namespace SlotMathematics
