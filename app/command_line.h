#pragma once
// The berrimax command line:
//   berrimax [play] [--scene NAME] [--seed N] [--data-dir DIR] [--settings FILE] [--size WxH]
//   berrimax --headless [same options] [--script FILE|-] [--dump FILE|-] [--screenshot FILE.png]
//                       [--bake-art DIR]
// Options take their value as the next word or after '=' (--seed=7).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScreenSize {
  int width = 0, height = 0;  // pixels (headless) or window points (play)
};

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool quiet = false;  // plain log lines are dropped; errors still print
  std::string scene;   // empty: the default scene
  std::optional<std::uint64_t> seed;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> settingsFile;
  std::optional<ScreenSize> size;
  std::optional<std::string> script;      // a file, or "-" for standard input
  std::optional<std::string> dump;        // a file, or "-" for standard output
  std::optional<std::string> screenshot;  // a PNG file
  // Keeps every raster the run draws in this raster cache folder, and every other art at its
  // own size, for the browser build.
  std::optional<std::filesystem::path> bakeArt;
};

struct ParsedCommandLine {
  bool ok = false;
  CommandLine options;
  std::string error;  // one line, when not ok
};

// `args` are the words after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string UsageText();

}  // namespace app
