// Speed of the slot mathematics, each goal a ratio of two benchmarks of this same run:
//  - exact counting against visiting all n^9 boards, n = 5 to 8: at least 1000 times faster at 8;
//  - a simulated spin against a bare loop of the same engine, board draw and evaluation: at most
//    1.1 times on one core;
//  - the simulation's speed-up on every core, against a control of the bare loop on every core
//    (threads that share nothing) in the same run: at least 0.9 of the control's.
// The ns per spin is printed beside them.
//   build/benchmarks/slot_math_benchmark [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/fastest_run_reporter.h"
#include "slot/BoardDraw.h"
#include "slot/SlotMathematics.h"
#include "slot/SpinEnumeration.h"
#include "slot/SpinSimulator.h"
#include "slot/UniformBelow.h"

namespace {

constexpr int kSimulatedSymbols = 5;               // the shipped normal set
constexpr std::uint64_t kSpinsPerCore = 1u << 22;  // per iteration of a simulation benchmark

// --- set-up: the benchmarks ---

void BM_ExactCount(benchmark::State& state) {
  const int symbols = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(SlotMathematics::CountSpins(SlotGameType::NORMAL, symbols));
}
BENCHMARK(BM_ExactCount)->DenseRange(5, 8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EveryBoard(benchmark::State& state) {
  const int symbols = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(SlotMathematics::CountSpinsOneByOne(SlotGameType::NORMAL, symbols));
}
BENCHMARK(BM_EveryBoard)->DenseRange(5, 8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least a simulated spin can cost: the same engine, the same one draw per board and the
// same evaluation (the game's, for the boards where a line matches), with nothing recorded
// but the total win.
std::uint64_t BareSpins(std::uint64_t seed, std::uint64_t spins) {
  std::mt19937_64 engine(seed);
  const SlotMathematics::BoardDraw draw(kSimulatedSymbols);
  std::array<int, LineEvaluation::kCellCount> board{};
  std::uint64_t total = 0;
  for (std::uint64_t spin = 0; spin < spins; ++spin) {
    draw.Draw(engine, board);
    if (LineEvaluation::AnyLineMatches(board))
      total += static_cast<std::uint64_t>(LineEvaluation::Evaluate(board, SlotGameType::NORMAL, 1).winInBets);
  }
  return total;
}

// A simulated spin as it was drawn before: nine draws a board, one per cell, tallied alike.
void BM_NineDrawSpins(benchmark::State& state) {
  std::mt19937_64 engine(1);
  std::array<int, LineEvaluation::kCellCount> board{};
  for (auto _ : state) {
    SlotMathematics::SpinTally tally;
    for (std::uint64_t spin = 0; spin < kSpinsPerCore; ++spin) {
      for (int& cell : board) cell = static_cast<int>(SlotMathematics::UniformBelow(engine, kSimulatedSymbols));
      tally.Add(LineEvaluation::Evaluate(board, SlotGameType::NORMAL, 1));
    }
    benchmark::DoNotOptimize(tally.spins);
  }
}
BENCHMARK(BM_NineDrawSpins)->Unit(benchmark::kMillisecond)->UseRealTime();

// The board draw alone, without the evaluation: what the rest of a spin's time is set against.
void BM_BoardDrawOnly(benchmark::State& state) {
  std::mt19937_64 engine(1);
  const SlotMathematics::BoardDraw draw(kSimulatedSymbols);
  std::array<int, LineEvaluation::kCellCount> board{};
  for (auto _ : state) {
    int sum = 0;
    for (std::uint64_t spin = 0; spin < kSpinsPerCore; ++spin) {
      draw.Draw(engine, board);
      sum += board[4];
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BoardDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareSpinLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BareSpins(1, kSpinsPerCore));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSpinsPerCore));
}
BENCHMARK(BM_BareSpinLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The control for the simulator's scaling: the bare loop on every core at once, each thread
// with its own engine and total, sharing nothing at all, not even a chunk counter. What the
// machine's other work takes from these threads it takes from the simulator's too.
void BM_BareSpinLoopAllCores(benchmark::State& state) {
  const int cores = SlotMathematics::AvailableCores();
  std::vector<std::uint64_t> totals(static_cast<std::size_t>(cores) * 8);  // a cache line each
  for (auto _ : state) {
    std::vector<std::jthread> pool;
    for (int t = 0; t < cores; ++t)
      pool.emplace_back([&totals, t] {
        totals[static_cast<std::size_t>(t) * 8] = BareSpins(static_cast<std::uint64_t>(t) + 1, kSpinsPerCore);
      });
  }
  benchmark::DoNotOptimize(totals.data());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSpinsPerCore) * cores);
}
BENCHMARK(BM_BareSpinLoopAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void Simulate(benchmark::State& state, int threads) {
  const SlotMathematics::SimulationOptions options{kSpinsPerCore * static_cast<std::uint64_t>(threads), 1, threads};
  for (auto _ : state)
    benchmark::DoNotOptimize(SlotMathematics::SimulateSpins(SlotGameType::NORMAL, kSimulatedSymbols, options));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(options.spins));
}

void BM_SimulatedSpinsOneCore(benchmark::State& state) { Simulate(state, 1); }
BENCHMARK(BM_SimulatedSpinsOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimulatedSpinsAllCores(benchmark::State& state) { Simulate(state, SlotMathematics::AvailableCores()); }
BENCHMARK(BM_SimulatedSpinsAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- draw: the goals as ratios of this run ---

bool PrintGoals(const FastestRunReporter& r) {
  bool bMet = true;
  auto goal = [&](const char* what, double ratio, double bound, bool bAtLeast) {
    if (ratio <= 0) return;  // one side was filtered out
    const bool bOk = bAtLeast ? ratio >= bound : ratio <= bound;
    bMet = bMet && bOk;
    std::printf("%-58s %10.2f  (goal %s %.2f) %s\n", what, ratio, bAtLeast ? ">=" : "<=", bound,
                bOk ? "met" : "MISSED");
  };
  std::printf("\nRatios measured in this run:\n");
  for (int n = 5; n <= 8; ++n) {
    const std::string suffix = "/" + std::to_string(n) + "/real_time";
    const double fast = r.Seconds("BM_ExactCount" + suffix);
    const double slow = r.Seconds("BM_EveryBoard" + suffix);
    const std::string what = "exact count speed-up over every board, n = " + std::to_string(n);
    if (fast <= 0 || slow <= 0) continue;
    if (n == 8)
      goal(what.c_str(), slow / fast, 1000, true);
    else
      std::printf("%-58s %10.2f\n", what.c_str(), slow / fast);
  }
  const double perSpin = r.Seconds("BM_SimulatedSpinsOneCore/real_time") / static_cast<double>(kSpinsPerCore);
  const double barePerSpin = r.Seconds("BM_BareSpinLoop/real_time") / static_cast<double>(kSpinsPerCore);
  const int cores = SlotMathematics::AvailableCores();
  const double perCore = static_cast<double>(kSpinsPerCore * static_cast<std::uint64_t>(cores));
  const double allPerSpin = r.Seconds("BM_SimulatedSpinsAllCores/real_time") / perCore;
  const double bareAllPerSpin = r.Seconds("BM_BareSpinLoopAllCores/real_time") / perCore;
  if (perSpin > 0) std::printf("%-58s %10.2f\n", "simulated spin, ns on one core", perSpin * 1e9);
  if (barePerSpin > 0) std::printf("%-58s %10.2f\n", "bare loop spin, ns on one core", barePerSpin * 1e9);
  const double ninePerSpin = r.Seconds("BM_NineDrawSpins/real_time") / static_cast<double>(kSpinsPerCore);
  const double drawPerSpin = r.Seconds("BM_BoardDrawOnly/real_time") / static_cast<double>(kSpinsPerCore);
  if (ninePerSpin > 0) std::printf("%-58s %10.2f\n", "nine-draw spin (as before), ns on one core", ninePerSpin * 1e9);
  if (drawPerSpin > 0) std::printf("%-58s %10.2f\n", "the board draw alone, ns on one core", drawPerSpin * 1e9);
  const std::string all = " on all " + std::to_string(cores) + " cores";
  if (allPerSpin > 0 && perSpin > 0)
    std::printf("%-58s %10.2f\n", ("simulation speed-up" + all).c_str(), perSpin / allPerSpin);
  if (bareAllPerSpin > 0 && barePerSpin > 0)
    std::printf("%-58s %10.2f\n", ("control (bare loops sharing nothing) speed-up" + all).c_str(),
                barePerSpin / bareAllPerSpin);
  if (perSpin > 0 && barePerSpin > 0)
    goal("simulated spin / bare loop spin, one core", perSpin / barePerSpin, 1.1, false);
  if (perSpin > 0 && ninePerSpin > 0)
    goal("simulated spin / the nine-draw spin it replaced, one core", perSpin / ninePerSpin, 0.5, false);
  if (perSpin > 0 && allPerSpin > 0 && barePerSpin > 0 && bareAllPerSpin > 0)
    goal("simulation speed-up / the control's", (perSpin / allPerSpin) / (barePerSpin / bareAllPerSpin), 0.9, true);
  return bMet;
}

}  // namespace

// --- shutdown: exit 1 when a goal was missed ---

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return PrintGoals(reporter) ? 0 : 1;
}
