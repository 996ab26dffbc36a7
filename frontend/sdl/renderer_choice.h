#pragma once
// The renderer for the game's window: accelerated with vsync where the graphics driver draws
// on a graphics card; SDL's own software renderer where there is none, or where the only
// OpenGL is one that draws on the processor (Mesa's llvmpipe and softpipe, as on a virtual
// display): such a driver compiles every new way of drawing a texture with LLVM on first use
// (about 100 ms of processor time on the first frame), and SDL's own blits need none of that.
// The software renderer then presents straight to the window's own surface, never through an
// OpenGL texture of SDL's (which would load that same driver again). What the display turned
// out to be is remembered in the cache folder (frontend/sdl/display_verdict.h).

#include <SDL.h>

#include <filesystem>
#include <string>

#include "frontend/sdl/display_verdict.h"

namespace frontend {

// Null when no renderer could be made. `note`: why the game draws in software, when it does.
// `cacheDir` keeps the display's verdict (empty: ask every time); when a remembered verdict was
// used, `recheck` is planned to ask the display again in the background (the caller starts it).
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, const std::filesystem::path& cacheDir, DisplayRecheck& recheck,
                                   std::string* note);

// SDL's own software renderer, presenting straight to the window's surface.
SDL_Renderer* CreateSoftwareWindowRenderer(SDL_Window* window);

}  // namespace frontend
