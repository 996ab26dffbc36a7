#pragma once
// Shrink to fit: the pixel size at which a label's text fits its rectangle, from the size it
// asks for down to its minimum. Measured with the same layout as the painting (markup, line
// breaks, wrapping between words); a word wider than the rectangle does not fit. The answers
// are kept per text, size and rectangle, so a still screen measures nothing.

#include <string>
#include <unordered_map>

#include "frontend/sdl/font_library.h"
#include "frontend/sdl/text_painter.h"

namespace frontend {

class TextFitter {
 public:
  explicit TextFitter(FontLibrary& fonts) : fonts_(&fonts) {}

  // `request` at its full size (pixelsPerPoint for `request.size`), the rectangle in pixels;
  // returns the pixel size of `request.size` points to paint at, at least `minPixels`.
  int FitPixels(const TextRequest& request, float boxWidth, float boxHeight, int minPixels);

  void Clear() { fitted_.clear(); }

 private:
  FontLibrary* fonts_;
  std::unordered_map<std::string, int> fitted_;
};

}  // namespace frontend
