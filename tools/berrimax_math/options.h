#pragma once
// The command line of berrimax-math.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct MathOptions {
  std::optional<std::string> settingsFile;  // --settings FILE, over the shipped settings
  bool bJson = false;                       // --json
  bool bHelp = false;                       // --help
  bool bEnumerate = false;                  // --enumerate: also count every board, one by one
  std::uint64_t simulateSpins = 0;          // --simulate N, per mode; 0: no simulation
  std::uint64_t seed = 1;                   // --seed S
  int threads = 0;                          // --threads T; 0: every core
};

// Reads the arguments after the program name. On a bad one, returns false with `error` set
// to a message that names it.
bool ParseMathOptions(int argc, const char* const* argv, MathOptions& options, std::string& error);

// The --help text.
std::string_view MathUsage();
