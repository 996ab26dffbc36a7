/*
 * Copies a surface into a buffer laid out for cairo, makes it opaque and has cairo write it as a
 * PNG. Cairo's functions are looked up by name at run time, and failures come back as false with a
 * message in `error`.
 */
#include "frontend/sdl/png_writer.h"

#include <cairo.h>

#include <vector>

#include "frontend/sdl/shared_library.h"

namespace frontend {

bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
  // The copy below treats each pixel as one 32-bit ARGB value, which holds for this format only.
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    *error = "screenshot surface has an unexpected pixel format";
    return false;
  }
  // Cairo writes the file; it is loaded when the first screenshot is taken, not when the game
  // starts (the headers give the types).
  SharedLibrary cairo{"libcairo.so.2"};
  decltype(cairo_format_stride_for_width)* strideFor = nullptr;
  decltype(cairo_image_surface_create_for_data)* createFor = nullptr;
  decltype(cairo_surface_write_to_png)* writePng = nullptr;
  decltype(cairo_surface_destroy)* destroy = nullptr;
  decltype(cairo_status_to_string)* statusText = nullptr;
  if (!cairo.Find("cairo_format_stride_for_width", &strideFor) ||
      !cairo.Find("cairo_image_surface_create_for_data", &createFor) ||
      !cairo.Find("cairo_surface_write_to_png", &writePng) || !cairo.Find("cairo_surface_destroy", &destroy) ||
      !cairo.Find("cairo_status_to_string", &statusText)) {
    *error = "cannot write " + file.string() + ": the PNG writer cannot be loaded (" + cairo.error() + ")";
    return false;
  }
  // Cairo's ARGB32 is the same packed layout; alpha is forced to opaque, so premultiplication
  // does not matter.
  const int w = surface->w, h = surface->h;
  // Cairo sets its own row length, which may differ from the surface's pitch, so rows are copied
  // one at a time.
  const int stride = strideFor(CAIRO_FORMAT_ARGB32, w);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
  // SDL requires the lock before the pixels of some surfaces can be touched.
  SDL_LockSurface(surface);
  for (int y = 0; y < h; ++y) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(surface->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * surface->pitch);
    auto* to = reinterpret_cast<Uint32*>(pixels.data() + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) to[x] = from[x] | 0xFF000000u;
  }
  SDL_UnlockSurface(surface);

  // The image uses the buffer in place, so `pixels` must outlive it. If creation fails, cairo
  // returns an image in an error state, and the write below reports that status.
  cairo_surface_t* image = createFor(pixels.data(), CAIRO_FORMAT_ARGB32, w, h, stride);
  const cairo_status_t status = writePng(image, file.c_str());
  // Destroyed before the status is looked at, so both outcomes free it.
  destroy(image);
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = "cannot write " + file.string() + ": " + statusText(status);
    return false;
  }
  return true;
}

}  // namespace frontend
