// Speed of the slot mathematics, each goal a ratio of two benchmarks of this same run:
//  - exact counting against visiting all n^9 boards, n = 5 to 8: at least 1000 times faster at 8;
//  - a simulated spin against a bare loop of the same engine and a minimal evaluator: at most
//    2 times slower on one core;
//  - the simulation on every core against one core: at least 0.9 times the number of cores.
// Run on an otherwise idle machine: build/benchmarks/slot_math_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>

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

// The least a simulated spin can cost: the same engine and bounded draw, then the eight lines
// checked and paid with nothing recorded but the total.
int MinimalWin(const std::array<int, LineEvaluation::kCellCount>& board) {
  static constexpr int kPay[kSimulatedSymbols] = {2, 1, 1, 1, 1};
  int win = 0;
  for (const auto& line : LineEvaluation::kLineCells) {
    const int first = board[static_cast<std::size_t>(line[0])];
    if (first == board[static_cast<std::size_t>(line[1])] && first == board[static_cast<std::size_t>(line[2])])
      win += kPay[first];
  }
  return win;
}

void BM_BareSpinLoop(benchmark::State& state) {
  std::mt19937_64 engine(1);
  std::array<int, LineEvaluation::kCellCount> board{};
  std::uint64_t total = 0;
  for (auto _ : state) {
    for (std::uint64_t spin = 0; spin < kSpinsPerCore; ++spin) {
      for (int& cell : board) cell = static_cast<int>(SlotMathematics::UniformBelow(engine, kSimulatedSymbols));
      total += static_cast<std::uint64_t>(MinimalWin(board));
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSpinsPerCore));
}
BENCHMARK(BM_BareSpinLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// --- update: collect every run's seconds per iteration while printing as usual ---

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: a reporter of our own does not see --benchmark_color.
  RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the fastest repetition counts: others were slowed by the
    // rest of the machine, never sped up.
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      const auto [it, bNew] = seconds_.emplace(run.benchmark_name(), seconds);
      if (!bNew) it->second = std::min(it->second, seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Seconds per iteration, or 0 when the benchmark did not run (filtered out).
  double Seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

// --- draw: the goals as ratios of this run ---

bool PrintGoals(const RecordingReporter& r) {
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
  const double allPerSpin = r.Seconds("BM_SimulatedSpinsAllCores/real_time") /
                            static_cast<double>(kSpinsPerCore * static_cast<std::uint64_t>(cores));
  if (perSpin > 0) std::printf("%-58s %10.2f\n", "simulated spin, ns on one core", perSpin * 1e9);
  if (barePerSpin > 0) std::printf("%-58s %10.2f\n", "bare loop spin, ns on one core", barePerSpin * 1e9);
  if (allPerSpin > 0)
    std::printf("%-58s %10.2f\n", ("simulated spin, ns per core on all " + std::to_string(cores) + " cores").c_str(),
                allPerSpin * cores * 1e9);
  if (perSpin > 0 && barePerSpin > 0)
    goal("simulated spin / bare loop spin, one core", perSpin / barePerSpin, 2, false);
  if (perSpin > 0 && allPerSpin > 0)
    goal(("speed-up on all cores / cores (" + std::to_string(cores) + ")").c_str(), perSpin / allPerSpin / cores, 0.9,
         true);
  return bMet;
}

}  // namespace

// --- shutdown: exit 1 when a goal was missed ---

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return PrintGoals(reporter) ? 0 : 1;
}
