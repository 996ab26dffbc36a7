#include "frontend/sdl/svg_rasteriser.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>

namespace frontend {

namespace {

// The art's own size in pixels; false when it only has a view box without a size.
bool IntrinsicSize(RsvgHandle* handle, double* width, double* height) {
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, width, height) && *width > 0 && *height > 0) return true;
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength w, h;
  RsvgRectangle box;
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
  if (!hasViewBox || box.width <= 0 || box.height <= 0) return false;
  *width = box.width;
  *height = box.height;
  return true;
}

// Cairo keeps premultiplied alpha; SDL blends straight alpha. Each channel c under alpha a
// becomes round(c * 255 / a), looked up in a table made once at compile time instead of a
// division per pixel and channel.
using StraightTable = std::array<std::array<std::uint8_t, 256>, 256>;  // [alpha][premultiplied channel]

constexpr StraightTable MakeStraightTable() {
  StraightTable table{};
  for (std::uint32_t a = 1; a < 256; ++a)
    for (std::uint32_t c = 0; c < 256; ++c)
      table[a][c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
  return table;
}
constexpr StraightTable kStraight = MakeStraightTable();

std::uint32_t Straighten(std::uint32_t argb, bool grey) {
  const std::uint32_t a = argb >> 24;
  if (a == 0) return 0;
  const auto& row = kStraight[a];
  std::uint32_t r = row[(argb >> 16) & 0xFF], g = row[(argb >> 8) & 0xFF], b = row[argb & 0xFF];
  if (grey) r = g = b = (r * 77 + g * 150 + b * 29) >> 8;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

SvgRasteriser::~SvgRasteriser() {
  for (auto& [file, handle] : handles_) g_object_unref(handle);
}

std::string SvgRasteriser::Version() { return "librsvg " LIBRSVG_VERSION; }

RsvgHandle* SvgRasteriser::Open(const std::filesystem::path& file, std::string* error) {
  if (auto it = handles_.find(file); it != handles_.end()) return it->second;
  GError* failure = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &failure);
  if (!handle) {
    *error = failure ? failure->message : "unknown error";
    if (failure) g_error_free(failure);
    return nullptr;
  }
  handles_[file] = handle;
  return handle;
}

float SvgRasteriser::Aspect(RsvgHandle* handle) {
  double w = 1, h = 1;
  return IntrinsicSize(handle, &w, &h) ? static_cast<float>(w / h) : 1.0f;
}

Raster SvgRasteriser::Rasterise(RsvgHandle* handle, int width, int height, bool grey) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // The picture fills the box it is drawn in; callers that keep its shape shrink the box first.
  double iw = 0, ih = 0;
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  if (IntrinsicSize(handle, &iw, &ih)) {
    cairo_scale(cr, width / iw, height / ih);
    viewport = {0, 0, iw, ih};
  }
  GError* error = nullptr;
  if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
    log_->Error(std::string("art could not be drawn: ") + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  Raster raster{width, height, false, {}};
  raster.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::uint32_t alpha = 0xFF000000u;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::uint32_t* out = raster.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      alpha &= row[x];
      out[x] = Straighten(row[x], grey);
    }
  }
  raster.opaque = alpha == 0xFF000000u;
  cairo_surface_destroy(surface);
  return raster;
}

}  // namespace frontend
