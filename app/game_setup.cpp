#include "app/game_setup.h"

#include <random>

namespace app {

namespace {

bool MergeSettings(engine::Settings& settings, const std::filesystem::path& file, std::string* error) {
  std::string why;
  if (settings.MergeFile(file, &why)) return true;
  *error = "settings file " + file.string() + ": " + why;
  return false;
}

bool LoadSettings(engine::Settings& settings, const CommandLine& options, const GameFolders& folders,
                  std::string* error) {
  std::error_code ec;
  // The shipped defaults may not exist yet in a fresh checkout: then the game starts without.
  const std::filesystem::path shipped = folders.resources / "settings.json";
  if (std::filesystem::exists(shipped, ec) && !MergeSettings(settings, shipped, error)) return false;
  if (const auto user = UserSettingsFile(folders.env); user && std::filesystem::exists(*user, ec))
    if (!MergeSettings(settings, *user, error)) return false;
  if (options.settingsFile) {
    if (!std::filesystem::is_regular_file(*options.settingsFile, ec)) {
      *error = "settings file " + options.settingsFile->string() + " does not exist";
      return false;
    }
    if (!MergeSettings(settings, *options.settingsFile, error)) return false;
  }
  return true;
}

bool OpenPreferences(engine::Engine& engine, const CommandLine& options, const GameFolders& folders,
                     std::string* error) {
  std::optional<std::filesystem::path> dir = options.dataDir;
  if (!dir) dir = DefaultDataDir(folders.env);
  if (!dir) {
    *error = "no place for the game's data (HOME is not set); give one with --data-dir DIR";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(*dir, ec);
  if (ec || !std::filesystem::is_directory(*dir, ec)) {
    *error = "data directory " + dir->string() + " cannot be used: " + (ec ? ec.message() : "not a directory");
    return false;
  }
  engine.prefs().Open(*dir / "prefs.json", engine.log());
  return true;
}

}  // namespace

bool SetUpEngine(engine::Engine& engine, const CommandLine& options, const GameFolders& folders, std::string* error) {
  engine.log().quiet = options.quiet;
  if (!LoadSettings(engine.settings(), options, folders, error)) return false;
  if (!OpenPreferences(engine, options, folders, error)) return false;
  engine.resources().textFolder = folders.resources;
  engine.resources().RegisterMaterial("GrayScale");  // the front end draws it as a grey image

  // A headless run repeats exactly; a game in a window plays differently every time.
  engine.random().Seed(options.seed ? *options.seed : options.headless ? 5489u : std::random_device{}());
  if (options.headless) {
    engine.headless = true;
    engine.application().launchLinks = false;
    if (options.size) engine.screen() = {options.size->width, options.size->height, engine.screen().dpi};
  }
  return true;
}

}  // namespace app
