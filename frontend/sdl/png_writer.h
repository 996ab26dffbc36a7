#pragma once
// Saves an ARGB8888 surface as a PNG file (through cairo). The picture is saved opaque, as a
// screen shows it.

#include <SDL.h>

#include <filesystem>
#include <string>

namespace frontend {

bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error);

}  // namespace frontend
