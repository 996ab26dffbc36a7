#pragma once
// What the game asks of the application: which platform it runs on, which store installed
// it, opening a link, quitting, and the frame-rate and screen-sleep wishes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

class Application {
 public:
  explicit Application(Log& log) : log_(&log) {}

  std::string platform = "Linux";  // the game compares it with "Android"
  std::string installerName;       // package name of the store that installed the game; empty here
  int targetFrameRate = 60;
  int sleepTimeout = 0;  // seconds; -1 never sleep (the game's wish; the desktop ignores it)

  // Opens the link with the desktop's opener (xdg-open, started without a shell). When
  // `launchLinks` is false (tests, headless runs) the link is only recorded.
  void OpenURL(const std::string& url);
  bool launchLinks = true;
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  // Frames the window has put on screen; stays 0 without a window. A screen that must show
  // something before it blocks waits for this to move.
  std::uint64_t framesDrawn = 0;

  // Puts text on the system clipboard; true when it is there. The window front end fills it
  // in; empty where there is no clipboard (tests, headless runs).
  std::function<bool(const std::string& text)> setClipboardText;

  // Asks the engine to quit at the end of this frame.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

 private:
  Log* log_;
  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
};

}  // namespace engine
