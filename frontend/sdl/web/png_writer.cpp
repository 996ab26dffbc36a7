// The browser build takes no screenshots of its own (the page's canvas is the picture).
#include "frontend/sdl/png_writer.h"

namespace frontend {

bool WritePng(SDL_Surface*, const std::filesystem::path& file, std::string* error) {
  *error = "cannot write " + file.string() + ": the browser build writes no PNG files";
  return false;
}

}  // namespace frontend
