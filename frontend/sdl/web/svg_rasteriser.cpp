// The browser has no SVG rasteriser of the game's: the art was rasterised when the game was
// built (berrimax --bake-art) into raster cache entries at the sizes the screens draw it for
// the design canvas at 1, 2 and 3 device pixels a point, each gzipped (scripts/build-web.sh).
// "Opening" an SVG finds its baked
// rasters by its content hash, and "rasterising" it at a size scales the nearest baked raster
// that is at least that big (or the biggest one).
#include "frontend/sdl/svg_rasteriser.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

struct _RsvgHandle {
  std::uint64_t contentHash = 0;
  struct Baked {
    std::filesystem::path file;
    int width = 0, height = 0;
    bool grey = false;
  };
  std::vector<Baked> rasters;
};

namespace frontend {

namespace {

constexpr std::string_view kMagic = "BERRIMAX-RASTER-1";

const std::filesystem::path& BakedDir() {
  static const std::filesystem::path dir = BERRIMAX_BAKED_ART_DIR;
  return dir;
}

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A gzipped raster entry inflated, or its first `limit` bytes.
std::optional<std::string> Inflate(const std::filesystem::path& file, std::size_t limit = SIZE_MAX) {
  gzFile in = gzopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  std::string out;
  char buffer[1 << 16];
  int n = 0;
  while (out.size() < limit && (n = gzread(in, buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  const bool failed = n < 0;
  gzclose(in);
  if (failed) return std::nullopt;
  if (out.size() > limit) out.resize(limit);
  return out;
}

struct Header {
  std::uint64_t contentHash = 0;
  int width = 0, height = 0;
  bool grey = false;
  std::size_t pixelsAt = 0;
};

// The header of a raster entry (the layout RasterCache writes); nullopt for anything else.
// `whole`: the bytes are the whole entry, so their length is checked against the size.
std::optional<Header> ReadHeader(const std::string& bytes, bool whole = true) {
  Header h;
  std::size_t at = kMagic.size();
  std::uint32_t versionLength = 0;
  if (bytes.size() < at + 1 + 8 + 4 || bytes.compare(0, kMagic.size(), kMagic) != 0 || bytes[at] != 'R')
    return std::nullopt;
  at += 1;
  std::memcpy(&h.contentHash, bytes.data() + at, 8);
  at += 8;
  std::memcpy(&versionLength, bytes.data() + at, 4);
  at += 4 + versionLength;
  if (bytes.size() < at + 10) return std::nullopt;
  std::memcpy(&h.width, bytes.data() + at, 4);
  std::memcpy(&h.height, bytes.data() + at + 4, 4);
  h.grey = bytes[at + 8] != 0;
  h.pixelsAt = at + 10;
  if (h.width <= 0 || h.height <= 0) return std::nullopt;
  if (whole && bytes.size() - h.pixelsAt != static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height) * 4)
    return std::nullopt;
  return h;
}

// Every baked raster by the content hash of its SVG file, read once.
const std::map<std::uint64_t, _RsvgHandle>& BakedIndex() {
  static const std::map<std::uint64_t, _RsvgHandle> index = [] {
    std::map<std::uint64_t, _RsvgHandle> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(BakedDir(), ec)) {
      if (entry.path().extension() != ".gz") continue;
      const auto head = Inflate(entry.path(), 4096);
      if (!head) continue;
      if (const auto h = ReadHeader(*head, false)) {
        found[h->contentHash].contentHash = h->contentHash;
        found[h->contentHash].rasters.push_back({entry.path(), h->width, h->height, h->grey});
      }
    }
    return found;
  }();
  return index;
}

// Straight alpha in, premultiplied out, so that averaging never spreads a transparent pixel's
// colour into its neighbours.
struct Premultiplied {
  float a, r, g, b;
};

Premultiplied Load(std::uint32_t argb) {
  const float a = static_cast<float>(argb >> 24) / 255.0f;
  return {a, a * static_cast<float>((argb >> 16) & 0xFF), a * static_cast<float>((argb >> 8) & 0xFF),
          a * static_cast<float>(argb & 0xFF)};
}

std::uint32_t Store(const Premultiplied& p, bool grey) {
  if (p.a <= 0) return 0;
  auto channel = [&](float c) { return static_cast<std::uint32_t>(std::clamp(std::lround(c / p.a), 0l, 255l)); };
  std::uint32_t r = channel(p.r), g = channel(p.g), b = channel(p.b);
  if (grey) r = g = b = (r * 77 + g * 150 + b * 29) >> 8;
  const auto a = static_cast<std::uint32_t>(std::clamp(std::lround(p.a * 255.0f), 0l, 255l));
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// The average of the source over each target pixel's footprint (a box filter), which is right
// for shrinking and, with footprints under a pixel, samples the nearest when growing.
Raster Scale(const std::vector<std::uint32_t>& source, int sw, int sh, int width, int height, bool grey) {
  Raster out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const float sx = static_cast<float>(sw) / static_cast<float>(width);
  const float sy = static_cast<float>(sh) / static_cast<float>(height);
  bool opaque = true;
  for (int y = 0; y < height; ++y) {
    const int y0 = std::min(static_cast<int>(static_cast<float>(y) * sy), sh - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(static_cast<float>(y + 1) * sy)), y0 + 1, sh);
    for (int x = 0; x < width; ++x) {
      const int x0 = std::min(static_cast<int>(static_cast<float>(x) * sx), sw - 1);
      const int x1 = std::clamp(static_cast<int>(std::ceil(static_cast<float>(x + 1) * sx)), x0 + 1, sw);
      Premultiplied sum{0, 0, 0, 0};
      for (int v = y0; v < y1; ++v)
        for (int u = x0; u < x1; ++u) {
          const Premultiplied p =
              Load(source[static_cast<std::size_t>(v) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(u)]);
          sum = {sum.a + p.a, sum.r + p.r, sum.g + p.g, sum.b + p.b};
        }
      const float n = static_cast<float>((y1 - y0) * (x1 - x0));
      const std::uint32_t pixel = Store({sum.a / n, sum.r / n, sum.g / n, sum.b / n}, grey);
      opaque = opaque && (pixel >> 24) == 0xFF;
      out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = pixel;
    }
  }
  out.opaque = opaque;
  return out;
}

}  // namespace

struct SvgRasteriser::Library {};

SvgRasteriser::SvgRasteriser(engine::Log& log) : log_(&log) {}
SvgRasteriser::~SvgRasteriser() = default;

// The desktop rasteriser that baked the art, as it wrote its name beside the rasters.
std::string SvgRasteriser::Version() {
  const auto written = ReadAll(BakedDir() / "rasteriser-version");
  return written ? *written : std::string("no baked art");
}

RsvgHandle* SvgRasteriser::Open(const std::filesystem::path& file, std::string* error) {
  if (auto it = handles_.find(file); it != handles_.end()) return it->second;
  const auto bytes = ReadAll(file);
  if (!bytes) {
    *error = "cannot read the file";
    return nullptr;
  }
  const auto& index = BakedIndex();
  const auto found = index.find(ContentHash(*bytes));
  if (found == index.end()) {
    *error = "this art was not baked into the browser build";
    return nullptr;
  }
  auto* handle = const_cast<RsvgHandle*>(&found->second);
  handles_[file] = handle;
  return handle;
}

float SvgRasteriser::Aspect(RsvgHandle* handle) const {
  // The bake kept the art's own shape beside its rasters.
  if (const auto aspect = RasterCache(BakedDir(), Version()).LoadAspect(handle->contentHash)) return *aspect;
  const auto& biggest = *std::max_element(handle->rasters.begin(), handle->rasters.end(),
                                          [](const auto& a, const auto& b) { return a.width < b.width; });
  return static_cast<float>(biggest.width) / static_cast<float>(biggest.height);
}

bool SvgRasteriser::IntrinsicSize(RsvgHandle*, double*, double*) const { return false; }

Raster SvgRasteriser::Rasterise(RsvgHandle* handle, int width, int height, bool grey) {
  // The smallest raster that covers the size, of the same tint when there is one; else the biggest.
  const _RsvgHandle::Baked* best = nullptr;
  auto better = [&](const _RsvgHandle::Baked& a, const _RsvgHandle::Baked* b) {
    if (!b) return true;
    const bool aCovers = a.width >= width && a.height >= height, bCovers = b->width >= width && b->height >= height;
    if (aCovers != bCovers) return aCovers;
    const long aArea = static_cast<long>(a.width) * a.height, bArea = static_cast<long>(b->width) * b->height;
    if (aArea != bArea) return aCovers ? aArea < bArea : aArea > bArea;
    return a.grey == grey && b->grey != grey;
  };
  for (const auto& baked : handle->rasters)
    if (better(baked, best)) best = &baked;
  const auto bytes = Inflate(best->file);
  const auto header = bytes ? ReadHeader(*bytes) : std::nullopt;
  if (!header) {
    log_->Error("baked art unreadable: " + best->file.string());
    Raster blank;
    blank.width = width, blank.height = height;
    blank.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return blank;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(header->width) * static_cast<std::size_t>(header->height));
  std::memcpy(pixels.data(), bytes->data() + header->pixelsAt, pixels.size() * 4);
  return Scale(pixels, header->width, header->height, width, height, grey && !best->grey);
}

}  // namespace frontend
