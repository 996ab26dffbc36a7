#include "app/headless_run.h"

#include <fstream>
#include <iostream>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "frontend/script/script_runner.h"
#if BERRIMAX_HAS_SDL
#include "frontend/sdl/art_bake.h"
#include "frontend/sdl/offscreen_renderer.h"
#endif

namespace app {

namespace {

// Far more than any script a person writes; /dev/zero must not fill the memory.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

// A pipe ("-", or a FIFO as from <(...)) is read to its end, within the cap.
bool ReadStream(std::istream& in, const std::string& name, std::string* text, std::string* error) {
  char buffer[16384];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text->append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text->size() > kMaxScriptBytes) {
      *error = "script " + name + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
      return false;
    }
  }
  return true;
}

bool ReadScript(const std::string& file, std::string* text, std::string* error) {
  if (file == "-") return ReadStream(std::cin, "on standard input", text, error);
  std::error_code ec;
  if (std::filesystem::is_fifo(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    return ReadStream(in, file, text, error);
  }
  engine::RegularFileRead read = engine::ReadRegularFile(file, kMaxScriptBytes);
  if (read.status == engine::RegularFileRead::Status::kMissing) {
    *error = "cannot read script " + file;
    return false;
  }
  if (!read.ok()) {
    *error = "script " + file + " " + read.error;
    return false;
  }
  *text = std::move(read.text);
  return true;
}

int Fail(const std::string& message, int code = frontend::kScriptError) {
  // The message may quote a path or a script line: no control character reaches the terminal.
  std::cerr << "berrimax: " << engine::EscapeControlCharacters(message) << "\n";
  return code;
}

}  // namespace

int RunHeadless(engine::Engine& engine, const CommandLine& options, SceneBuilder build,
                const std::filesystem::path& artDir) {
  frontend::Script script;
  if (options.script) {
    std::string text, error;
    if (!ReadScript(*options.script, &text, &error)) return Fail(error);
    if (!frontend::ParseScript(text, *options.script, &script, &error)) return Fail(error);
  }

  frontend::ScreenshotWriter screenshot;
#if BERRIMAX_HAS_SDL
  frontend::OffscreenRenderer offscreen(artDir, engine.log(), options.bakeArt.value_or(std::filesystem::path()));
  screenshot = [&](const std::filesystem::path& file, std::string* error) {
    return offscreen.Screenshot(engine, file, error);
  };
#else
  (void)artDir;
#endif

  build(engine);
  engine.Step();  // the first frame, as a window would show it
  frontend::PointerRouter router;
  frontend::ScriptRunner runner(engine, router, screenshot);
  const frontend::ScriptOutcome outcome = runner.Run(script);
  if (outcome.exitCode != frontend::kScriptOk) {
    engine.Quit();
    return Fail(outcome.message, outcome.exitCode);
  }

  std::string error;
#if BERRIMAX_HAS_SDL
  if (options.bakeArt && !frontend::BakeEveryArt(artDir, *options.bakeArt, engine.log(), &error)) return Fail(error);
#endif
  if (options.dump && !frontend::WriteTextFile(*options.dump, frontend::DumpText(engine), &error)) return Fail(error);
  if (options.screenshot) {
    if (!screenshot) return Fail("--screenshot needs the drawing front end, which this build lacks");
    if (!screenshot(*options.screenshot, &error)) return Fail(error);
  }
  engine.Quit();
  // The store has logged the full failure; the run must not pass for a success.
  if (const std::string& failure = engine.prefs().saveFailure(); !failure.empty())
    return Fail("could not save your progress: " + failure + " (" + engine.prefs().file().string() + ")", kSaveFailed);
  return 0;
}

}  // namespace app
