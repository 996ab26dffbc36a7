#pragma once
// The renderer for the game's window: accelerated with vsync where the graphics driver draws
// on a graphics card; SDL's own software renderer where there is none, or where the only
// OpenGL is one that draws on the processor (Mesa's llvmpipe and softpipe, as on a virtual
// display): such a driver compiles every new way of drawing a texture with LLVM on first use
// (about 100 ms of processor time on the first frame), and SDL's own blits need none of that.

#include <SDL.h>

#include <string>

namespace frontend {

// Null when no renderer could be made. `note`: why the game draws in software, when it does.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, std::string* note);

}  // namespace frontend
