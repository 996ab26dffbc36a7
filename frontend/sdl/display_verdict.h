#pragma once
// Whether this display's OpenGL draws on the processor (Mesa's llvmpipe and softpipe, as on a
// virtual machine, a remote desktop or Xvfb), remembered in the cache folder. Finding out means
// making an OpenGL renderer, which loads Mesa and LLVM into the process with their threads
// (about 90 MiB and a hundred milliseconds), and they stay loaded after the renderer is gone.
// So the game asks once, draws with SDL's own software renderer at every later start on such a
// display without loading OpenGL at all, and has a separate process
// (berrimax-display-probe, beside the game) ask again in the background, so that a new graphics
// card is found by the start after.

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

namespace frontend {

// Names the display the game is shown on: SDL's video driver and the X or Wayland display.
std::string DisplayKey();

// Whether the renderer's OpenGL draws on the processor (false for a renderer that is not
// OpenGL).
bool OpenGlInSoftware(SDL_Renderer* renderer);

// The remembered verdict for `key`: true when the display draws OpenGL on the processor; none
// when nothing (or another display's verdict) is remembered, or `cacheDir` is empty.
std::optional<bool> RememberedSoftwareDisplay(const std::filesystem::path& cacheDir, const std::string& key);
void RememberSoftwareDisplay(const std::filesystem::path& cacheDir, const std::string& key, bool software);

// Asks the display again in a separate process, which writes its verdict for the next start.
// The process is waited for, or ended, when this object goes.
class DisplayRecheck {
 public:
  DisplayRecheck() = default;
  ~DisplayRecheck();
  DisplayRecheck(const DisplayRecheck&) = delete;
  DisplayRecheck& operator=(const DisplayRecheck&) = delete;

  // Notes that the display is to be asked again, the verdict kept in `cacheDir`; nothing
  // starts yet: loading OpenGL beside the game's first frame would slow that frame.
  void Plan(const std::filesystem::path& cacheDir) { planned_ = cacheDir; }
  bool planned() const { return !planned_.empty(); }
  // Starts berrimax-display-probe from the game's own folder, once, when one was planned;
  // nothing when it is not there.
  void Start();

 private:
  std::filesystem::path planned_;
  int pid_ = -1;
};

}  // namespace frontend
