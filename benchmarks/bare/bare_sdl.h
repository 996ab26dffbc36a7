#pragma once
// What SDL itself costs, without the game: a window opened exactly as the game's window opens
// it (the same hints, flags and renderer, with the same fall-back to software drawing where
// there is no accelerated renderer or its OpenGL draws on the processor), for the bare
// programs the benchmarks measure the game against.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

struct BareWindow {
  // `software`: straight to SDL's software renderer, as the off-screen benchmarks draw.
  BareWindow(int width, int height, bool software) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
    window = SDL_CreateWindow("Berrimax", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return;
    if (!software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && OpenGlInSoftware()) {  // as the game chooses (frontend/sdl/renderer_choice.h)
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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
  bool OpenGlInSoftware() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;  // GL_RENDERER
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
      if (std::strstr(name, software)) return true;
    return false;
  }
  void PresentCleared() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};
