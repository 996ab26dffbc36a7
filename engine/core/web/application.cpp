// In the browser a link opens in a new tab of the player's browser; there is no opener program.
#include "engine/core/application.h"

#include <emscripten.h>

namespace engine {

void Application::OpenURL(const std::string& url) {
  openedUrls_.push_back(url);
  if (!launchLinks) {
    log_->Info("open link: " + url);
    return;
  }
  // Only web links: a store link has no page to open here, and anything else could run script.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    log_->Error("cannot open a link that is not a web address here: " + url);
    return;
  }
  MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}

void Application::ReapOpeners() {}

void Application::Quit() { quitRequested_ = true; }

}  // namespace engine
