#pragma once
// Everything berrimax-math prints, computed once and then written as tables or as JSON.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "math_settings.h"
#include "options.h"
#include "slot/RaceMathematics.h"
#include "slot/SlotMathematics.h"
#include "slot/SpinEstimates.h"

struct ModeReport {
  SlotGameType mode = SlotGameType::NORMAL;
  SlotMathematics::SpinCounts counts;
  SlotMathematics::SpinFigures figures;
  std::optional<SlotMathematics::SpinEstimates> simulation;  // with --simulate
  std::optional<bool> bEnumerationAgrees;                    // with --enumerate
};

struct SimulationRun {
  std::uint64_t spins = 0;  // per mode
  std::uint64_t seed = 0;
  int threads = 0;
  double seconds = 0;  // wall time of all modes
};

struct MathReport {
  MathSettings settings;
  std::vector<ModeReport> modes;  // NORMAL, VIP, VVIP
  RaceMathematics::RaceFigures race;
  std::optional<SimulationRun> simulation;
};

inline constexpr std::array<SlotGameType, 3> kModes{SlotGameType::NORMAL, SlotGameType::VIP, SlotGameType::VVIP};
inline constexpr std::array<int, 6> kLadderStakes{8, 16, 32, 64, 128, 256};  // the normal bets

std::string_view BonusKey(LineEvaluation::Bonus bonus);    // "BOTH_CROSSES"
std::string_view BonusLabel(LineEvaluation::Bonus bonus);  // "both diagonals"

MathReport BuildReport(const MathSettings& settings, const MathOptions& options);

// True when no mode's one-by-one count disagrees with the fast count.
bool EnumerationAgrees(const MathReport& report);
