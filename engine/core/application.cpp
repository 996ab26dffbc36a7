#include "engine/core/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

void Application::OpenURL(const std::string& url) {
  openedUrls_.push_back(url);
  if (!launchLinks) {
    log_->Info("open link: " + url);
    return;
  }
  // Only web and store links are handed on; anything else could make the opener run a file.
  const bool webLink = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("market://", 0) == 0;
  if (!webLink) {
    log_->Error("refused to open a link that is not a web address: " + url);
    return;
  }
  // The argument vector goes to the opener as it is: no shell ever sees the link.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log_->Error("cannot open link " + url + ": " + std::strerror(rc));
    return;
  }
  // The opener forks its browser and returns quickly; reap it so it leaves no zombie.
  int status = 0;
  waitpid(pid, &status, 0);
}

void Application::Quit() { quitRequested_ = true; }

}  // namespace engine
