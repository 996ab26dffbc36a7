// Every pixel size is a font of its own, kept open: text measured at a size must come out as it
// does from a font opened at that size alone, whatever sizes were asked in between, also once
// the kept sizes were opened afresh.
#include "frontend/sdl/font_library.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kText = "1,234,567 SPIN";

// Width and height of kText at `pixels`, as SDL_ttf measures it.
std::pair<int, int> Size(frontend::FontLibrary& fonts, int pixels, bool bold) {
  int w = 0, h = 0;
  TTF_Font* font = fonts.At(pixels, bold);
  if (!font || TTF_SizeUTF8(font, kText, &w, &h) != 0) return {-1, -1};
  return {w, h};
}

TEST(FontLibrary, EachSizeMeasuresAsAFontOpenedAtItAlone) {
  engine::Log log;
  log.quiet = true;
  if (frontend::FindFontFile("DejaVuSans.ttf").empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  frontend::FontLibrary shared(log);
  std::vector<std::pair<int, bool>> asked;  // sizes to and fro, both styles, and more than are kept open
  for (int round = 0; round < 2; ++round)
    for (int pixels : {12, 40, 12, 80, 40, 1, 512, 600})
      for (bool bold : {false, true}) asked.emplace_back(pixels, bold);
  for (int pixels = 10; pixels < 50; ++pixels) asked.emplace_back(pixels, false);
  asked.emplace_back(12, false);
  asked.emplace_back(40, true);
  for (const auto& [pixels, bold] : asked) {
    frontend::FontLibrary alone(log);
    EXPECT_EQ(Size(shared, pixels, bold), Size(alone, pixels, bold)) << pixels << (bold ? " bold" : " regular");
  }
  EXPECT_GT(Size(shared, 40, false).first, Size(shared, 12, false).first);
  EXPECT_GT(Size(shared, 40, true).first, Size(shared, 40, false).first) << "bold is wider";
  EXPECT_EQ(Size(shared, 600, false), Size(shared, 512, false)) << "sizes are clamped to 512";
}

}  // namespace
