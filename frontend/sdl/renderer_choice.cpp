/*
 * Creates the window's renderer, preferring an accelerated one with vsync. If that fails, or its
 * OpenGL turns out to run on the processor, SDL's software renderer is used and `note` says why.
 * `note` is left alone when the accelerated one is kept.
 */
#include "frontend/sdl/renderer_choice.h"

#include <cstring>
#include <initializer_list>

namespace frontend {

namespace {

// Whether the renderer's OpenGL draws on the processor.
bool OpenGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Comparing six characters also accepts "opengles2"; other backends are not examined.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // Fetched through SDL, so the program need not link to OpenGL. Without the function or a name,
  // the renderer counts as accelerated.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, software)) return true;
  return false;
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, std::string* note) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer && OpenGlInSoftware(renderer)) {
    // SDL allows one renderer per window, so this one must go before the next is created.
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    *note = "the graphics driver draws on the processor; drawing with SDL's own software renderer";
  } else if (!renderer) {
    *note = std::string("no accelerated drawing (") + SDL_GetError() + "); drawing in software";
  }
  // Still null if this fails as well, so the caller has to check.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

}  // namespace frontend
