/*
 * Turns the command line into MathOptions and holds the usage text. ParseMathOptions walks the
 * arguments once, from left to right, and hands the numeric ones to ParseCount. The first bad
 * argument ends the walk with a message in `error`, and options set before it stay set. A repeated
 * option takes its last value.
 */
#include "options.h"

#include <charconv>
#include <limits>

// The view points at a string literal, so it stays valid for the whole program.
std::string_view MathUsage() {
  return R"(Usage: berrimax-math [options]

Prints the exact mathematics of every slot mode and of the race for the game's settings:
the expected win, hit frequency, lines matched, each line's and bonus's share of the return,
the spread of one spin, the largest win, and the race odds and prizes.

Options:
  --settings FILE   read settings from FILE over the shipped resources/settings.json
                    (keys slot.normalSymbols, slot.vipSymbols, slot.vvipSymbols, race.cardFaces)
  --json            print JSON instead of tables
  --simulate N      also play N seeded spins of each mode on every core and show each
                    figure with its standard error and its distance from the exact value
                    (N may be written 100000000 or 1e8)
  --seed S          seed of the simulation (default 1); the same seed gives the same figures
                    on any number of threads
  --threads T       threads for the simulation (default: every core)
  --enumerate       also count all n^9 boards one by one and check that they agree exactly
                    (n = 8 takes seconds; each symbol more multiplies the time by about 2.5)
  --help            show this text

Exit status: 0 done, 1 the one-by-one count disagrees, 2 bad options or settings.
)";
}

namespace {

// A whole number written as digits, optionally with a power of ten: "250000" or "1e8".
bool ParseCount(std::string_view text, std::uint64_t& value) {
  const auto e = text.find_first_of("eE");
  // Without an exponent `e` is npos, and substr then takes the whole text.
  const std::string_view digits = text.substr(0, e);
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  // from_chars stops at the first character it cannot use, so `ptr` must have reached the end:
  // "12x" is refused. Signs and leading spaces are refused too, as is a number too large for 64
  // bits.
  if (ec != std::errc{} || ptr != end || digits.empty()) return false;
  if (e == std::string_view::npos) return true;
  const std::string_view power = text.substr(e + 1);
  int exponent = 0;
  const char* powerEnd = power.data() + power.size();
  auto [p2, ec2] = std::from_chars(power.data(), powerEnd, exponent);
  // Refuses "1e", which has no power, and "1e-2", whose power parses but is negative.
  if (ec2 != std::errc{} || p2 != powerEnd || power.empty() || exponent < 0) return false;
  for (int i = 0; i < exponent; ++i) {
    // Tested before multiplying, since unsigned overflow would wrap silently. "1e19" fits, while
    // "1e20" is refused at its twentieth step.
    if (value > std::numeric_limits<std::uint64_t>::max() / 10) return false;
    value *= 10;
  }
  return true;
}

}  // namespace

// Expects the arguments without the program's name.
bool ParseMathOptions(int argc, const char* const* argv, MathOptions& options, std::string& error) {
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The value after an option that takes one.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value (see --help)";
        return false;
      }
      // Moves the loop's own index on, so the value is not read again as an option. It is taken as
      // it stands: "--settings --json" names a file called --json.
      out = argv[++i];
      return true;
    };
    std::string_view text;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a bad option after --help is still an error.
      options.bHelp = true;
    } else if (arg == "--json") {
      options.bJson = true;
    } else if (arg == "--enumerate") {
      options.bEnumerate = true;
    } else if (arg == "--settings") {
      if (!value(text)) return false;
      options.settingsFile = std::string(text);
    } else if (arg == "--simulate") {
      if (!value(text)) return false;
      if (!ParseCount(text, options.simulateSpins) || options.simulateSpins == 0) {
        error = "--simulate needs a number of spins above 0, not \"" + std::string(text) + "\"";
        return false;
      }
    } else if (arg == "--seed") {
      if (!value(text)) return false;
      // Zero is a valid seed, unlike a spin or thread count.
      if (!ParseCount(text, options.seed)) {
        error = "--seed needs a whole number, not \"" + std::string(text) + "\"";
        return false;
      }
    } else if (arg == "--threads") {
      if (!value(text)) return false;
      // Parsed at full width and narrowed only after the range check; 4294967297 cast straight to
      // a 32-bit int would come out as 1.
      std::uint64_t threads = 0;
      if (!ParseCount(text, threads) || threads == 0 || threads > 1024) {
        error = "--threads needs a number from 1 to 1024, not \"" + std::string(text) + "\"";
        return false;
      }
      options.threads = static_cast<int>(threads);
    } else {
      error = "unknown option \"" + std::string(arg) + "\" (see --help)";
      return false;
    }
  }
  return true;
}
