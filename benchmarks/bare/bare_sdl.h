#pragma once
// What SDL itself costs, without the game: a window opened as the game's window opens it (the
// same hints, flags and renderer), for the bare programs the benchmarks measure the game
// against.

#include <SDL.h>

#include <cstdio>

struct BareWindow {
  // `software`: SDL's own software renderer presenting straight to the window's surface, as
  // the game draws on a display it remembers as drawing OpenGL on the processor, and as the
  // off-screen benchmarks draw; else the accelerated renderer. Never an OpenGL probe: that
  // cost is the game's to avoid, so the yardstick must not pay it too.
  BareWindow(int width, int height, bool software) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
    window = SDL_CreateWindow("Berrimax", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return;
    if (!software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  ~BareWindow() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  bool ok() const {
    if (!renderer) std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return renderer != nullptr;
  }
  void PresentCleared() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};
