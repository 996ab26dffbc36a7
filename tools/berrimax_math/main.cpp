// berrimax-math: the exact return of every slot mode and the odds of the race for the game's
// settings, optionally checked against counting every board and against a simulation.
#include <iostream>

#include "json_report.h"
#include "math_settings.h"
#include "options.h"
#include "report.h"
#include "text_report.h"

int main(int argc, char** argv) {
  // --- set-up ---
  MathOptions options;
  std::string error;
  if (!ParseMathOptions(argc - 1, argv + 1, options, error)) {
    std::cerr << "berrimax-math: " << error << '\n';
    return 2;
  }
  if (options.bHelp) {
    std::cout << MathUsage();
    return 0;
  }
  MathSettings settings;
  if (!LoadMathSettings(options.settingsFile, settings, error)) {
    std::cerr << "berrimax-math: " << error << '\n';
    return 2;
  }

  // --- compute ---
  const MathReport report = BuildReport(settings, options);

  // --- print ---
  if (options.bJson)
    std::cout << JsonReport(report).dump(2) << '\n';
  else
    PrintTextReport(report, std::cout);
  return EnumerationAgrees(report) ? 0 : 1;
}
