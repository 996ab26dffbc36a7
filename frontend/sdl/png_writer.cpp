#include "frontend/sdl/png_writer.h"

#include <cairo.h>

#include <vector>

namespace frontend {

bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    *error = "screenshot surface has an unexpected pixel format";
    return false;
  }
  // Cairo's ARGB32 is the same packed layout; alpha is forced to opaque, so premultiplication
  // does not matter.
  const int w = surface->w, h = surface->h;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
  SDL_LockSurface(surface);
  for (int y = 0; y < h; ++y) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(surface->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * surface->pitch);
    auto* to = reinterpret_cast<Uint32*>(pixels.data() + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) to[x] = from[x] | 0xFF000000u;
  }
  SDL_UnlockSurface(surface);

  cairo_surface_t* image = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, w, h, stride);
  const cairo_status_t status = cairo_surface_write_to_png(image, file.c_str());
  cairo_surface_destroy(image);
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = "cannot write " + file.string() + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace frontend
