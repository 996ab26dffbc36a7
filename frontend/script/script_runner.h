#pragma once
// Runs a parsed script on an engine, as a player would drive the game: presses go through
// the same hit test and pointer routing as the window's, keys through the engine's input.
// `click PATH`, `pointer-down PATH` and `toggle PATH` press at the centre of the control's
// rectangle on the current screen; when something else is on top there (a panel, a dialog,
// another control), the press fails with exit 2 naming the cover, because no player could
// make it.
//
// Exit codes: 0 the script ran to its end; 1 an expect failed; 2 an unknown or ambiguous path,
// a command on an object without the control it needs, a press on a control that is hidden,
// covered or off the screen, or a file that cannot be written.
// The run stops at the first failure; its message names the script line.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "frontend/script/script.h"
#include "frontend/view/pointer_router.h"
#include "frontend/view/view.h"

namespace frontend {

inline constexpr int kScriptOk = 0;
inline constexpr int kScriptExpectFailed = 1;
inline constexpr int kScriptError = 2;

struct ScriptOutcome {
  int exitCode = kScriptOk;
  std::string message;  // "SOURCE:LINE: ..." when the run failed
};

// Writes a PNG of the current frame; false with `error` set when it could not. Empty in a
// build without the drawing front end.
using ScreenshotWriter = std::function<bool(const std::filesystem::path& file, std::string* error)>;

class ScriptRunner {
 public:
  ScriptRunner(engine::Engine& engine, PointerRouter& router, ScreenshotWriter screenshot = {})
      : engine_(&engine), router_(&router), screenshot_(std::move(screenshot)) {}

  ScriptOutcome Run(const Script& script);

 private:
  int Execute(const ScriptCommand& command, std::string* problem);
  int Act(const ScriptCommand& command, engine::GameObject& object, std::string* problem);
  int Expect(const ScriptCommand& command, engine::GameObject& object, std::string* problem);
  engine::GameObject* Resolve(const std::string& path, std::string* problem) const;
  engine::GameObject* Reach(const std::string& path, engine::GameObject& object, std::string* problem) const;
  int Tap(const ScriptCommand& command);
  View CurrentView() const;

  engine::Engine* engine_;
  PointerRouter* router_;
  ScreenshotWriter screenshot_;
};

// The scene dump as text: {"time": unscaled seconds since start, "objects": [...]}.
std::string DumpText(engine::Engine& engine);
// Writes `text` to `file` ("-": standard output); false with `error` set on failure.
bool WriteTextFile(const std::string& file, const std::string& text, std::string* error);

}  // namespace frontend
