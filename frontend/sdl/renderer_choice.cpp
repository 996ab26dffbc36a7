/*
 * Picks the window's renderer from the display's remembered verdict or, without one that says
 * software, by making an accelerated renderer and testing what drives it. Each way that rules out
 * acceleration ends in CreateSoftwareWindowRenderer.
 */
#include "frontend/sdl/renderer_choice.h"

namespace frontend {

SDL_Renderer* CreateSoftwareWindowRenderer(SDL_Window* window) {
  // Must be set before the renderer is made, which is when its way of presenting is settled.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, const std::filesystem::path& cacheDir, DisplayRecheck& recheck,
                                   std::string* note) {
  const std::string display = DisplayKey();
  if (RememberedSoftwareDisplay(cacheDir, display).value_or(false)) {
    *note = "the graphics driver draws on the processor (as remembered); drawing with SDL's own software renderer";
    recheck.Plan(cacheDir);
    return CreateSoftwareWindowRenderer(window);
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    *note = std::string("no accelerated drawing (") + SDL_GetError() + "); drawing in software";
    return CreateSoftwareWindowRenderer(window);
  }
  const bool software = OpenGlInSoftware(renderer);
  // Both verdicts are stored, but only a remembered true skips the test.
  RememberSoftwareDisplay(cacheDir, display, software);
  if (!software) return renderer;
  // A window holds one renderer at a time, so this one goes first.
  SDL_DestroyRenderer(renderer);
  *note = "the graphics driver draws on the processor; drawing with SDL's own software renderer";
  return CreateSoftwareWindowRenderer(window);
}

}  // namespace frontend
