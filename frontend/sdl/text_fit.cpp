#include "frontend/sdl/text_fit.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

constexpr std::size_t kMaxKept = 4096;  // fitted sizes kept before the cache starts again
constexpr float kStep = 0.95f;          // each try is 5 % smaller
// Half a pixel of slack: the rounding of glyph advances must not shrink text that fits.
constexpr float kSlack = 0.5f;
// How far a smaller size may run wider than its proportional share (hinting, rounding) and
// still be tried.
constexpr float kEstimateMargin = 0.1f;

bool Fits(FontLibrary& fonts, TextRequest request, int pixels, float boxWidth, float boxHeight) {
  request.pixelsPerPoint = static_cast<float>(pixels) / static_cast<float>(request.size);
  const SDL_Point size = MeasureText(fonts, request);
  return static_cast<float>(size.x) <= boxWidth + kSlack && static_cast<float>(size.y) <= boxHeight + kSlack;
}

}  // namespace

int TextFitter::FitPixels(const TextRequest& request, float boxWidth, float boxHeight, int minPixels) {
  const int full =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(request.size) * request.pixelsPerPoint)));
  if (minPixels >= full || boxWidth <= 0 || boxHeight <= 0) return full;
  const std::string key = std::to_string(full) + "|" + std::to_string(minPixels) + "|" +
                          std::to_string(std::lround(boxWidth)) + "x" + std::to_string(std::lround(boxHeight)) + "|" +
                          std::to_string(std::lround(request.wrapWidth)) + (request.bold ? "|b|" : "|r|") +
                          request.text;
  if (auto found = fitted_.find(key); found != fitted_.end()) return found->second;

  // Text that does not wrap grows in proportion to its size, so sizes whose proportional share
  // of the full size is plainly too big are passed over without measuring; the answer is
  // still the first size of the same sequence of tries that fits. (Wrapped text takes fewer
  // lines when smaller, so it is measured at every try.)
  TextRequest atFull = request;
  atFull.pixelsPerPoint = static_cast<float>(full) / static_cast<float>(request.size);
  const SDL_Point fullSize = request.wrapWidth > 0 ? SDL_Point{0, 0} : MeasureText(*fonts_, atFull);
  const auto plainlyTooBig = [&](int pixels) {
    if (request.wrapWidth > 0) return false;
    const float share = static_cast<float>(pixels) / static_cast<float>(full) * (1 - kEstimateMargin);
    return static_cast<float>(fullSize.x) * share > boxWidth + kSlack ||
           static_cast<float>(fullSize.y) * share > boxHeight + kSlack;
  };
  int pixels = full;
  while (pixels > minPixels && (plainlyTooBig(pixels) || !Fits(*fonts_, request, pixels, boxWidth, boxHeight)))
    pixels = std::max(minPixels, std::min(pixels - 1, static_cast<int>(static_cast<float>(pixels) * kStep)));
  if (fitted_.size() >= kMaxKept) fitted_.clear();
  fitted_.emplace(key, pixels);
  return pixels;
}

}  // namespace frontend
