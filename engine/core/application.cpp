#include "engine/core/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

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
  // The argument vector goes to the opener as it is: no shell ever sees the link. A session
  // of its own keeps the browser it starts out of the game's terminal and its Ctrl-C.
  ReapOpeners();
  std::string program = opener;
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    log_->Error("cannot open link " + url + ": " + std::strerror(rc));
    return;
  }
  // The opener may take seconds; it is reaped on a later frame so that it leaves no zombie.
  openers_.push_back(pid);
}

void Application::ReapOpeners() {
  std::erase_if(openers_, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno != EINTR);  // ended, or not ours to wait for
  });
}

void Application::Quit() { quitRequested_ = true; }

}  // namespace engine
