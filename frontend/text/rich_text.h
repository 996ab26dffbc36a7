#pragma once
// The markup that labels understand: <size=N>...</size> draws the enclosed text at N points
// (design size, like Label::fontSize); sizes nest. Any other tag, or a malformed one, is
// plain text.

#include <string>
#include <string_view>
#include <vector>

namespace frontend {

struct TextRun {
  std::string text;  // UTF-8, may hold '\n'
  int size;          // points at the design size
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `markup` into runs of one size; neighbouring runs of the same size are merged.
std::vector<TextRun> ParseRichText(std::string_view markup, int baseSize);

}  // namespace frontend
