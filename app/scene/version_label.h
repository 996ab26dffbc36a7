#pragma once
// The game's version label, "1.0.1(31)": the version and the build number the build names.
// The login screen shows it, every login note starts with it, and --version says it.

#include <string>

inline std::string VersionLabel() {
  return std::string(BERRIMAX_VERSION) + "(" + std::to_string(BERRIMAX_BUILD_NUMBER) + ")";
}
