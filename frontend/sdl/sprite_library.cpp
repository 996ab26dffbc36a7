#include "frontend/sdl/sprite_library.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace frontend {

namespace {

constexpr int kMaxPixels = 2048;

int Whole(float pixels) { return std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxPixels); }

// Rounded up to 8 pixels.
int Quantise(float pixels) {
  const int p = static_cast<int>(std::ceil(std::max(pixels, 1.0f) / 8.0f)) * 8;
  return std::min(p, kMaxPixels);
}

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
using StraightTable = std::array<std::array<Uint8, 256>, 256>;  // [alpha][premultiplied channel]

constexpr StraightTable MakeStraightTable() {
  StraightTable table{};
  for (Uint32 a = 1; a < 256; ++a)
    for (Uint32 c = 0; c < 256; ++c) table[a][c] = static_cast<Uint8>(std::min<Uint32>(255, (c * 255 + a / 2) / a));
  return table;
}
constexpr StraightTable kStraight = MakeStraightTable();

Uint32 Straighten(Uint32 argb, bool grey) {
  const Uint32 a = argb >> 24;
  if (a == 0) return 0;
  const auto& row = kStraight[a];
  Uint32 r = row[(argb >> 16) & 0xFF], g = row[(argb >> 8) & 0xFF], b = row[argb & 0xFF];
  if (grey) r = g = b = (r * 77 + g * 150 + b * 29) >> 8;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

SpriteLibrary::~SpriteLibrary() {
  textures_.Clear();
  for (auto& [name, handle] : handles_)
    if (handle) g_object_unref(handle);
}

RsvgHandle* SpriteLibrary::Handle(const std::string& name) {
  if (auto it = handles_.find(name); it != handles_.end()) return it->second;
  const std::filesystem::path file = FileOf(name);
  GError* error = nullptr;
  RsvgHandle* handle = nullptr;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    log_->Error("art not found: " + name + " (" + file.string() + "); drawn as a magenta box");
  } else if (!(handle = rsvg_handle_new_from_file(file.c_str(), &error))) {
    log_->Error("art unreadable: " + file.string() + ": " + (error ? error->message : "unknown error") +
                "; drawn as a magenta box");
    if (error) g_error_free(error);
  }
  handles_[name] = handle;
  return handle;
}

bool SpriteLibrary::Aspect(const std::string& name, float* aspect) {
  RsvgHandle* handle = Handle(name);
  if (!handle) return false;
  double w = 1, h = 1;
  *aspect = IntrinsicSize(handle, &w, &h) ? static_cast<float>(w / h) : 1.0f;
  return true;
}

const CachedTexture* SpriteLibrary::Get(const std::string& name, float width, float height, bool grey) {
  RsvgHandle* handle = Handle(name);
  if (!handle) return nullptr;
  const auto key = [&](int w, int h) {
    return name + "|" + std::to_string(w) + "x" + std::to_string(h) + (grey ? "|grey" : "");
  };
  const int w = Whole(width), h = Whole(height);
  const std::string exact = key(w, h);
  const int roundW = Quantise(width), roundH = Quantise(height);
  const std::string rounded = key(roundW, roundH);
  asked_.insert(exact);
  asked_.insert(rounded);
  if (const CachedTexture* found = textures_.Find(exact)) return found;
  // Moving: the last frame asked for this art near this size, but not for this exact size.
  const bool moving = askedBefore_.contains(rounded) && !askedBefore_.contains(exact);
  if (!moving) return Raster(handle, exact, w, h, grey);
  if (const CachedTexture* found = textures_.Find(rounded)) return found;
  return Raster(handle, rounded, roundW, roundH, grey);
}

void SpriteLibrary::EndFrame() {
  askedBefore_.swap(asked_);
  asked_.clear();
  textures_.Sweep();
}

const CachedTexture* SpriteLibrary::Raster(RsvgHandle* handle, const std::string& key, int width, int height,
                                           bool grey) {
  bool opaque = false;
  SDL_Texture* texture = Rasterise(handle, width, height, grey, &opaque);
  return texture ? textures_.Put(key, texture, width, height, opaque) : nullptr;
}

SDL_Texture* SpriteLibrary::Rasterise(RsvgHandle* handle, int width, int height, bool grey, bool* opaque) {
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

  std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Uint32 alpha = 0xFF000000u;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      alpha &= row[x];
      pixels[static_cast<std::size_t>(y) * width + x] = Straighten(row[x], grey);
    }
  }
  *opaque = alpha == 0xFF000000u;
  cairo_surface_destroy(surface);

  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) {
    log_->Error(std::string("cannot make a texture for art: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace frontend
