/*
 * Turns the settings and command-line options into one MathReport for the printers. BuildReport
 * first computes exact figures for the race and for each mode in kModes, then, if spins were
 * requested, simulates those same modes in a second pass that needs the exact figures already
 * stored. EnumerationAgrees later reads the verdicts left in the mode reports.
 */
#include "report.h"

#include <chrono>

#include "slot/SpinEnumeration.h"

namespace {

struct BonusNames {
  std::string_view key;
  std::string_view label;
};

// Indexed by the numeric value of Bonus, so the rows must keep the enum's order.
constexpr std::array<BonusNames, LineEvaluation::kBonusCount> kBonusNames{{
    {"BOTH_CROSSES", "both diagonals"},
    {"TWO_ROWS", "two rows"},
    {"THREE_ROWS", "three rows"},
    {"TWO_COLUMNS", "two columns"},
    {"THREE_COLUMNS", "three columns"},
    {"CENTER_CROSS", "centre cross"},
}};

}  // namespace

std::string_view BonusKey(LineEvaluation::Bonus bonus) { return kBonusNames[static_cast<std::size_t>(bonus)].key; }
std::string_view BonusLabel(LineEvaluation::Bonus bonus) { return kBonusNames[static_cast<std::size_t>(bonus)].label; }

MathReport BuildReport(const MathSettings& settings, const MathOptions& options) {
  MathReport report;
  report.settings = settings;
  report.race = RaceMathematics::ComputeRaceFigures(settings.cardFaces);
  for (SlotGameType mode : kModes) {
    ModeReport m;
    m.mode = mode;
    m.counts = SlotMathematics::CountSpins(mode, settings.SymbolsOf(mode));
    m.figures = SlotMathematics::FiguresOf(m.counts);
    // Left empty without --enumerate, which keeps "not checked" apart from "disagrees".
    if (options.bEnumerate)
      m.bEnumerationAgrees = SlotMathematics::CountSpinsOneByOne(mode, settings.SymbolsOf(mode)) == m.counts;
    report.modes.push_back(std::move(m));
  }
  if (options.simulateSpins > 0) {
    const SlotMathematics::SimulationOptions run{options.simulateSpins, options.seed, options.threads};
    // Started outside the loop, so the elapsed time covers all modes together.
    const auto start = std::chrono::steady_clock::now();
    for (ModeReport& m : report.modes) {
      const auto tally = SlotMathematics::SimulateSpins(m.mode, settings.SymbolsOf(m.mode), run);
      m.simulation = SlotMathematics::EstimatesOf(tally, m.mode, m.figures.largestWinInBets);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Records the count ThreadsFor gives, since the option itself may be 0 for every core.
    report.simulation =
        SimulationRun{options.simulateSpins, options.seed, SlotMathematics::ThreadsFor(run), elapsed.count()};
  }
  return report;
}

bool EnumerationAgrees(const MathReport& report) {
  // An empty optional does not equal false, so modes that were not enumerated count as agreeing.
  for (const ModeReport& m : report.modes)
    if (m.bEnumerationAgrees == false) return false;
  return true;
}
