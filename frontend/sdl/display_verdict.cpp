/*
 * Decides whether a display's OpenGL is a software one and keeps the answer as a small JSON file
 * in the cache folder. The answer is stored with the key of the display it was found on, and a
 * reader with another key gets none. A planned recheck runs as a child process that is given the
 * cache folder as its argument; the object that started it holds its process id and reaps it on
 * destruction.
 */
#include "frontend/sdl/display_verdict.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/atomic_file.h"

extern char** environ;

namespace frontend {

namespace {

constexpr const char* kVerdictFile = "display.json";
constexpr const char* kProbeName = "berrimax-display-probe";

std::filesystem::path OwnFolder() {
  std::error_code failed;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::filesystem::path() : self.parent_path();
}

}  // namespace

// Joins the driver with those variables that are set, such as "x11 DISPLAY=:0". Needs SDL's video
// to be running, or the driver part is empty.
std::string DisplayKey() {
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string key = driver ? driver : "";
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    if (const char* value = std::getenv(variable)) key += std::string(" ") + variable + "=" + value;
  }
  return key;
}

bool OpenGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Compares only the first six letters, so SDL's "opengles2" renderer passes as well as "opengl".
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // Fetched through SDL at run time, so the program needs no link to an OpenGL library of its own.
  // It asks the current context, which the renderer must have made.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, software)) return true;
  return false;
}

std::optional<bool> RememberedSoftwareDisplay(const std::filesystem::path& cacheDir, const std::string& key) {
  if (cacheDir.empty()) return std::nullopt;
  std::ifstream file(cacheDir / kVerdictFile);
  // With exceptions off, a missing or broken file parses to a discarded value, which is not an
  // object and so counts as nothing remembered.
  const nlohmann::json verdict = nlohmann::json::parse(file, nullptr, false);
  if (!verdict.is_object() || verdict.value("display", "") != key) return std::nullopt;
  const auto software = verdict.find("software");
  if (software == verdict.end() || !software->is_boolean()) return std::nullopt;
  return software->get<bool>();
}

void RememberSoftwareDisplay(const std::filesystem::path& cacheDir, const std::string& key, bool software) {
  if (cacheDir.empty()) return;
  // A cache: when it cannot be written, the next start asks the display again.
  engine::WriteFileAtomically(cacheDir / kVerdictFile,
                              nlohmann::json{{"display", key}, {"software", software}}.dump() + "\n");
}

void DisplayRecheck::Start() {
  const std::filesystem::path probe = OwnFolder() / kProbeName;
  // Takes the plan away before the checks, so a second call finds an empty folder and starts
  // nothing, even if this one fails.
  const std::filesystem::path cacheDir = std::exchange(planned_, {});
  if (pid_ > 0 || cacheDir.empty() || access(probe.c_str(), X_OK) != 0) return;
  std::string program = probe.string(), folder = cacheDir.string();
  char* argv[] = {program.data(), folder.data(), nullptr};
  pid_t pid = -1;
  // The child gets the game's environment and with it the same display variables. The id is kept
  // only on success, as the destructor waits for and kills whatever pid_ names.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) pid_ = pid;
}

DisplayRecheck::~DisplayRecheck() {
  if (pid_ <= 0) return;
  int status = 0;
  // With WNOHANG, 0 means the child still runs; one that has ended is reaped by this call itself.
  // After the kill a second, blocking wait is needed so that no zombie stays behind.
  if (waitpid(pid_, &status, WNOHANG) == 0) {  // still asking when the game quits: not worth a wait
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
}

}  // namespace frontend
