#pragma once
// A console reporter that also keeps each benchmark's fastest wall time per iteration, so a
// program can print its goals as ratios of this run. With --benchmark_repetitions only the
// runs themselves count, never the mean, median or deviation lines Google Benchmark adds, and
// the fastest repetition is the one kept: the rest of the machine only ever slows a run down.
// Names are the benchmark's full name without its "repeats:N" part
// ("OverHttp/Top20Page/100000/iterations:20/real_time/threads:50").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class FastestRunReporter : public benchmark::ConsoleReporter {
 public:
  FastestRunReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      Keep(FullName(run), seconds);
      Keep(run.run_name.function_name, seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration of the named benchmark (full name or function name); 0 when it did
  // not run.
  double Seconds(const std::string& name) const {
    const auto found = fastest_.find(name);
    return found == fastest_.end() ? 0 : found->second;
  }

 private:
  static std::string FullName(const Run& run) {
    benchmark::BenchmarkName name = run.run_name;
    name.repetitions.clear();
    return name.str();
  }
  void Keep(const std::string& name, double seconds) {
    const auto [it, bNew] = fastest_.emplace(name, seconds);
    if (!bNew) it->second = std::min(it->second, seconds);
  }

  std::map<std::string, double> fastest_;
};
