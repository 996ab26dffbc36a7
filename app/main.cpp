// berrimax: reads the command line and the settings, builds the chosen scene and runs it in a
// window or headless.

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/headless_run.h"
#include "app/scene/version_label.h"
#include "app/scene_registry.h"
#include "app/user_paths.h"
#include "engine/engine.h"
#if BERRIMAX_HAS_SDL
#include "frontend/sdl/window.h"
#endif

namespace {

constexpr int kBadUsage = 2;
constexpr int kNoWindow = 1;

int Fail(const std::string& message, int code) {
  // The message may quote a path or a script line: no control character reaches the terminal.
  std::cerr << "berrimax: " << engine::EscapeControlCharacters(message) << "\n";
  return code;
}

std::string SceneNames() {
  std::string names;
  for (const app::SceneEntry& s : app::Scenes()) names += (names.empty() ? "" : ", ") + std::string(s.name);
  return names;
}

int Play(engine::Engine& engine, const app::CommandLine& options, app::SceneBuilder build,
         const std::filesystem::path& artDir) {
#if BERRIMAX_HAS_SDL
  std::string why;
  if (!frontend::DisplayAvailable(&why))
    return Fail("cannot open a window: " + why + "; use --headless to run without one", kNoWindow);
  frontend::WindowOptions window;
  if (options.size) window.width = options.size->width, window.height = options.size->height;
  window.artDir = artDir;
  window.rasterCacheDir = app::CacheDir(app::ProcessEnvironment()).value_or(std::filesystem::path());
  window.prepare = [&] { build(engine); };
  if (!frontend::RunWindow(engine, window, &why))
    return Fail(why + "; use --headless to run without a window", kNoWindow);
  return 0;
#else
  (void)engine, (void)options, (void)build, (void)artDir;
  return Fail("this build has no window (built without the front end); use --headless", kNoWindow);
#endif
}

}  // namespace

#if defined(__SANITIZE_THREAD__)
// Under ThreadSanitizer: Debian's cpp-httplib (the HTTP transport to a berrimax-server) is
// built without it, so the sanitizer cannot see that library's own locking and reports races
// inside it that are none.
// The transport's deadline stops a request from its watchdog thread: the library takes its
// socket lock inside itself (unseen) and releases it in code inlined into ours, which the
// sanitizer would report as an unlock of a lock never taken.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libcpp-httplib.so.0.11\nrace:libcpp-httplib.so.0.11\n"
         "mutex:HttpTransportWatchdog::Watch\n";
}
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
  if (!parsed.ok) return Fail(parsed.error, kBadUsage);
  const app::CommandLine& options = parsed.options;
  if (options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "berrimax " << VersionLabel() << "\n";
    return 0;
  }
  const std::string sceneName = options.scene.empty() ? std::string(app::kDefaultScene) : options.scene;
  const app::SceneEntry* scene = app::FindScene(sceneName);
  if (!scene) return Fail("unknown scene '" + sceneName + "' (scenes: " + SceneNames() + ")", kBadUsage);

  const app::GameFolders folders{BERRIMAX_RESOURCES_DIR, app::ProcessEnvironment()};
  engine::Engine engine;
  std::string error;
  if (!app::SetUpEngine(engine, options, folders, &error)) return Fail(error, kBadUsage);
  const std::filesystem::path artDir = folders.resources / "art";
  const int code = options.headless ? app::RunHeadless(engine, options, scene->build, artDir)
                                    : Play(engine, options, scene->build, artDir);
  app::ReleaseServices();
  return code;
}
