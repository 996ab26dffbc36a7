#include "app/game_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "account/AccountServices.h"
#include "account/VantrelBackEnd.h"
#include "analytics/GACenter.h"
#include "engine/core/private_files.h"
#include "foundation/GameSettings.h"

namespace app {

namespace {

// The shipped defaults, the user's file and --settings, each over the one before, then every
// value checked against its rule. Each error names its file once.
bool LoadSettings(engine::Engine& engine, const CommandLine& options, const GameFolders& folders, std::string* error) {
  engine::Settings& settings = engine.settings();
  std::error_code ec;
  // The shipped defaults may not exist yet in a fresh checkout: then the game starts without.
  const std::filesystem::path shipped = folders.resources / "settings.json";
  if (std::filesystem::exists(shipped, ec) && !MergeShippedSettings(settings, shipped, error)) return false;
  if (const auto user = UserSettingsFile(folders.env); user && std::filesystem::exists(*user, ec))
    if (!MergePlayerSettings(settings, *user, engine.log(), error)) return false;
  if (options.settingsFile && !MergePlayerSettings(settings, *options.settingsFile, engine.log(), error)) return false;
  CheckGameSettings(settings, engine.log());
  return true;
}

// The game's own data folder, left 0755 by an earlier version, becomes 0700. A folder named
// with --data-dir is the player's to set, and is left as it is.
void MakeOwnFolderPrivate(const std::filesystem::path& dir) {
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return;
  if ((info.st_mode & 077) != 0) ::chmod(dir.c_str(), 0700);
}

bool OpenPreferences(engine::Engine& engine, const CommandLine& options, const GameFolders& folders,
                     std::string* error) {
  std::optional<std::filesystem::path> dir = options.dataDir;
  if (!dir) dir = DefaultDataDir(folders.env);
  if (!dir) {
    *error = "no place for the game's data (HOME is not set); give one with --data-dir DIR";
    return false;
  }
  // The player's own: every folder made for it is 0700.
  if (std::string failure = engine::MakePrivateDirectories(*dir); !failure.empty()) {
    *error = "data directory " + dir->string() + " cannot be used: " + failure;
    return false;
  }
  if (!options.dataDir) MakeOwnFolderPrivate(*dir);
  engine.prefs().Open(*dir / "prefs.json", engine.log());
  return true;
}

}  // namespace

bool SetUpEngine(engine::Engine& engine, const CommandLine& options, const GameFolders& folders, std::string* error) {
  engine.log().quiet = options.quiet;
  if (!LoadSettings(engine, options, folders, error)) return false;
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

void ReleaseServices() {
  // The next engine's analytics service asks its own prerequisites and reports its own start.
  Vantrel::GACenter* analytics = Vantrel::GACenter::Instance();
  analytics->SetService(nullptr);
  analytics->passDependency = false;
  analytics->bSendStartSessionLog = false;
  VantrelBackEnd::SetClient(nullptr);
  AccountServices::SetGoogleSignIn(nullptr);
  AccountServices::SetShareSheet(nullptr);
}

}  // namespace app
