#pragma once
// The game in a desktop window: portrait, 540 x 960 by default, resizable and sharp on
// high-density screens. The engine steps 60 times a second from real time; the mouse and
// touches press the top-most control under them; Escape (or the system's back key) is the
// back key, Return reaches the engine and submits the focused input field, typed text goes
// into it; what the audio sources play is heard.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.h"

struct SDL_Renderer;

namespace frontend {

struct WindowOptions {
  int width = 540, height = 960;  // window size in screen points
  std::string title = "Berrimax";
  std::filesystem::path artDir;
  std::filesystem::path rasterCacheDir;  // empty: art is rasterised afresh every run
  // Work done on a worker thread while SDL opens the window (the game builds its scene there):
  // the two take about as long, so the player waits for the longer, not for both. The window
  // touches the engine only once it is done.
  std::function<void()> prepare;
  // Called after each frame is presented (tests read the frame back through it).
  std::function<void(SDL_Renderer*)> onPresented;
};

// Whether a window can be shown here; false with the reason in one line.
bool DisplayAvailable(std::string* reason);

// Runs the game in a window until it quits or the window is closed. False with `error` set
// when the window could not be opened.
bool RunWindow(engine::Engine& engine, const WindowOptions& options, std::string* error);

}  // namespace frontend
