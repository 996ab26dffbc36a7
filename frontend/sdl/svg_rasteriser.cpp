#include "frontend/sdl/svg_rasteriser.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "frontend/sdl/shared_library.h"

namespace frontend {

// librsvg's functions and the cairo and GLib ones that come with it, looked up by name: the
// headers give their types, the game does not link to them.
struct SvgRasteriser::Library {
  SharedLibrary file{BERRIMAX_RSVG_LIBRARY, "librsvg-2.so.2"};
  decltype(rsvg_handle_new_from_file)* newFromFile = nullptr;
  decltype(rsvg_handle_get_intrinsic_size_in_pixels)* sizeInPixels = nullptr;
  decltype(rsvg_handle_get_intrinsic_dimensions)* dimensions = nullptr;
  decltype(rsvg_handle_render_document)* renderDocument = nullptr;
  decltype(g_object_unref)* unref = nullptr;
  decltype(g_error_free)* freeError = nullptr;
  decltype(cairo_image_surface_create)* createSurface = nullptr;
  decltype(cairo_create)* create = nullptr;
  decltype(cairo_scale)* scale = nullptr;
  decltype(cairo_destroy)* destroy = nullptr;
  decltype(cairo_surface_flush)* flush = nullptr;
  decltype(cairo_image_surface_get_data)* data = nullptr;
  decltype(cairo_image_surface_get_stride)* stride = nullptr;
  decltype(cairo_surface_destroy)* destroySurface = nullptr;
  bool ready =
      file.Find("rsvg_handle_new_from_file", &newFromFile) &&
      file.Find("rsvg_handle_get_intrinsic_size_in_pixels", &sizeInPixels) &&
      file.Find("rsvg_handle_get_intrinsic_dimensions", &dimensions) &&
      file.Find("rsvg_handle_render_document", &renderDocument) && file.Find("g_object_unref", &unref) &&
      file.Find("g_error_free", &freeError) && file.Find("cairo_image_surface_create", &createSurface) &&
      file.Find("cairo_create", &create) && file.Find("cairo_scale", &scale) && file.Find("cairo_destroy", &destroy) &&
      file.Find("cairo_surface_flush", &flush) && file.Find("cairo_image_surface_get_data", &data) &&
      file.Find("cairo_image_surface_get_stride", &stride) && file.Find("cairo_surface_destroy", &destroySurface);
};

namespace {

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

SvgRasteriser::SvgRasteriser(engine::Log& log) : log_(&log) {}

SvgRasteriser::~SvgRasteriser() {
  for (auto& [file, handle] : handles_) library_->unref(handle);
}

std::string SvgRasteriser::Version() {
  std::string version = "librsvg " LIBRSVG_VERSION;
  // The same version number can be built anew (a patched package): the file's size and time
  // tell those apart, without loading it.
  struct stat st {};
  if (stat(BERRIMAX_RSVG_LIBRARY, &st) == 0)
    version += " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec);
  return version;
}

RsvgHandle* SvgRasteriser::Open(const std::filesystem::path& file, std::string* error) {
  if (auto it = handles_.find(file); it != handles_.end()) return it->second;
  if (!library_) library_ = std::make_unique<Library>();
  if (!library_->ready) {
    *error = "the SVG library cannot be loaded (" + library_->file.error() + ")";
    return nullptr;
  }
  GError* failure = nullptr;
  RsvgHandle* handle = library_->newFromFile(file.c_str(), &failure);
  if (!handle) {
    *error = failure ? failure->message : "unknown error";
    if (failure) library_->freeError(failure);
    return nullptr;
  }
  handles_[file] = handle;
  return handle;
}

// The art's own size in pixels; false when it only has a view box without a size.
bool SvgRasteriser::IntrinsicSize(RsvgHandle* handle, double* width, double* height) const {
  if (library_->sizeInPixels(handle, width, height) && *width > 0 && *height > 0) return true;
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength w, h;
  RsvgRectangle box;
  library_->dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
  if (!hasViewBox || box.width <= 0 || box.height <= 0) return false;
  *width = box.width;
  *height = box.height;
  return true;
}

float SvgRasteriser::Aspect(RsvgHandle* handle) const {
  double w = 1, h = 1;
  return IntrinsicSize(handle, &w, &h) ? static_cast<float>(w / h) : 1.0f;
}

Raster SvgRasteriser::Rasterise(RsvgHandle* handle, int width, int height, bool grey) {
  const Library& l = *library_;
  cairo_surface_t* surface = l.createSurface(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = l.create(surface);
  // The picture fills the box it is drawn in; callers that keep its shape shrink the box first.
  double iw = 0, ih = 0;
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  if (IntrinsicSize(handle, &iw, &ih)) {
    l.scale(cr, width / iw, height / ih);
    viewport = {0, 0, iw, ih};
  }
  GError* error = nullptr;
  if (!l.renderDocument(handle, cr, &viewport, &error)) {
    log_->Error(std::string("art could not be drawn: ") + (error ? error->message : "unknown error"));
    if (error) l.freeError(error);
  }
  l.destroy(cr);
  l.flush(surface);

  Raster raster{width, height, false, {}};
  raster.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const unsigned char* data = l.data(surface);
  const int stride = l.stride(surface);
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
  l.destroySurface(surface);
  return raster;
}

}  // namespace frontend
