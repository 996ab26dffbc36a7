#pragma once
// The slow, obviously right way to count a mode's spins: every one of the n^9 boards in turn,
// each through the game's own evaluation. It is the yardstick for the fast count, in tests and
// in the benchmark, and the tool's --enumerate check.

#include "slot/SpinCounts.h"

namespace SlotMathematics {

// Visits all n^9 boards; n = 8 takes seconds. Throws std::invalid_argument for a bad count.
SpinCounts CountSpinsOneByOne(SlotGameType mode, int symbols);

}  // namespace SlotMathematics
