// The bare start the game's start-up is measured against: SDL opens the game's window and
// the renderer the game ends up with (`--software`: SDL's own, as on a display whose OpenGL
// draws on the processor) and presents one cleared frame, then says so on stderr with the
// game's own line ("first frame shown") and stays open until closed or killed.
//   bare_window [--software] [WIDTH HEIGHT]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bare_sdl.h"

int main(int argc, char** argv) {
  const bool software = argc > 1 && std::strcmp(argv[1], "--software") == 0;
  if (software) --argc, ++argv;
  const int width = argc > 2 ? std::atoi(argv[1]) : 540, height = argc > 2 ? std::atoi(argv[2]) : 960;
  BareWindow bare(width, height, software);
  if (!bare.ok()) return 1;
  bare.PresentCleared();
  std::fprintf(stderr, "first frame shown\n");
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  return 0;
}
