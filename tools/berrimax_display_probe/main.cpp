// berrimax-display-probe CACHE_DIR: asks the display whether its OpenGL draws on the processor
// and writes the verdict into the game's cache folder, for the game's next start. The game
// starts it in the background when it drew in software on a remembered verdict, so that it
// never loads OpenGL itself on such a display and still finds a new graphics card.
#include <SDL.h>

#include <cstdio>

#include "frontend/sdl/display_verdict.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: berrimax-display-probe CACHE_DIR\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  int code = 1;
  if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      frontend::RememberSoftwareDisplay(argv[1], frontend::DisplayKey(), frontend::OpenGlInSoftware(renderer));
      SDL_DestroyRenderer(renderer);
      code = 0;
    }
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  return code;
}
