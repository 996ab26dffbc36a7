/*
 * Finds a texture for a piece of art by trying the cheapest source first: textures already in
 * memory, then rasters from the disk cache, and only then the SVG itself. What is learnt about a
 * file, failure included, is kept by name for the rest of the run. Get also notes every size asked
 * for, and EndFrame, called once per frame, hands these notes on so that the next frame can tell
 * moving pictures from still ones.
 */
#include "frontend/sdl/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace frontend {

namespace {

constexpr int kMaxPixels = 2048;

// Never below 1, so a picture thinner than half a pixel still gets a valid texture size.
int Whole(float pixels) { return std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxPixels); }

// Rounded up to 8 pixels.
int Quantise(float pixels) {
  // 100 gives 12.5, rounded up to 13, so 104; anything up to 8 gives 8.
  const int p = static_cast<int>(std::ceil(std::max(pixels, 1.0f) / 8.0f)) * 8;
  return std::min(p, kMaxPixels);
}

}  // namespace

SpriteLibrary::Source& SpriteLibrary::SourceOf(const std::string& name) {
  if (auto it = sources_.find(name); it != sources_.end()) return it->second;
  // The entry exists before the file is read, so a missing file is remembered and logged once.
  // References into a std::map survive later insertions, so callers may hold on to the result.
  Source& source = sources_[name];
  const std::filesystem::path file = FileOf(name);
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || !in) {
    log_->Error("art not found: " + name + " (" + file.string() + "); drawn as a magenta box");
    return source;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  source.found = true;
  // The disk cache goes by content rather than name, so edited art does not match rasters of its
  // older self.
  source.hash = ContentHash(bytes);
  return source;
}

RsvgHandle* SpriteLibrary::Handle(const std::string& name) {
  if (auto it = handles_.find(name); it != handles_.end()) return it->second;
  std::string error;
  RsvgHandle* handle = rasteriser_.Open(FileOf(name), &error);
  if (!handle) log_->Error("art unreadable: " + FileOf(name).string() + ": " + error + "; drawn as a magenta box");
  // Null is stored as well, which stops a second attempt and a second log line. The rasteriser
  // owns the handles and releases them.
  handles_[name] = handle;
  return handle;
}

bool SpriteLibrary::Aspect(const std::string& name, float* aspect) {
  Source& source = SourceOf(name);
  if (!source.found) return false;
  // Memory first, then disk; the SVG is parsed only when neither knows the ratio.
  if (!source.aspect) source.aspect = disk_.LoadAspect(source.hash);
  if (!source.aspect) {
    RsvgHandle* handle = Handle(name);
    if (!handle) return false;
    source.aspect = rasteriser_.Aspect(handle);
    disk_.KeepAspect(source.hash, *source.aspect);
  }
  *aspect = *source.aspect;
  return true;
}

const CachedTexture* SpriteLibrary::Get(const std::string& name, float width, float height, bool grey) {
  if (!SourceOf(name).found) return nullptr;
  const auto key = [&](int w, int h) {
    return name + "|" + std::to_string(w) + "x" + std::to_string(h) + (grey ? "|grey" : "");
  };
  const int w = Whole(width), h = Whole(height);
  const std::string exact = key(w, h);
  const int roundW = Quantise(width), roundH = Quantise(height);
  const std::string rounded = key(roundW, roundH);
  // Both keys are noted before any return, because the next frame's test for movement needs them
  // even when this one finds its texture at once.
  asked_.insert(exact);
  asked_.insert(rounded);
  if (const CachedTexture* found = textures_.Find(exact)) return found;
  // Moving: the last frame asked for this art near this size, but not for this exact size.
  const bool moving = askedBefore_.contains(rounded) && !askedBefore_.contains(exact);
  // With the height unchanged, a width going from 100 to 101 is moving: both round up to 104, but
  // 101 was not asked for before. If 101 comes again in the next frame, it gets its exact raster.
  if (!moving) return Raster(name, exact, w, h, grey);
  if (const CachedTexture* found = textures_.Find(rounded)) return found;
  return Raster(name, rounded, roundW, roundH, grey);
}

void SpriteLibrary::EndFrame() {
  askedBefore_.swap(asked_);
  asked_.clear();
  textures_.Sweep();
}

const CachedTexture* SpriteLibrary::Raster(const std::string& name, const std::string& key, int width, int height,
                                           bool grey) {
  const RasterKey diskKey{SourceOf(name).hash, width, height, grey};
  std::optional<frontend::Raster> raster = disk_.Load(diskKey);
  // Not on disk: rasterise now and keep the result for WriteCache to save.
  if (!raster) {
    RsvgHandle* handle = Handle(name);
    if (!handle) return nullptr;
    raster = rasteriser_.Rasterise(handle, width, height, grey);
    disk_.Keep(diskKey, *raster);
  }
  SDL_Texture* texture = Upload(*raster);
  return texture ? textures_.Put(key, texture, width, height, raster->opaque) : nullptr;
}

SDL_Texture* SpriteLibrary::Upload(const frontend::Raster& raster) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, raster.width, raster.height);
  if (!texture) {
    log_->Error(std::string("cannot make a texture for art: ") + SDL_GetError());
    return nullptr;
  }
  // The pitch is in bytes: four per pixel, with no padding between rows.
  SDL_UpdateTexture(texture, nullptr, raster.pixels.data(), raster.width * 4);
  // Smooths rasters that are drawn at another size than their own, as the rounded ones are.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace frontend
