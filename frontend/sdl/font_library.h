#pragma once
// The game's font, DejaVu Sans (regular and bold), found among the fonts installed on the
// system and read once per style; each pixel size text asks for is opened over those bytes
// and kept, so that its glyphs stay cached (resizing one font would drop them at every change
// of size, and fitting labels changes size all the time). When the font is not installed, one
// error goes to the log and text is not drawn.

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/log.h"

namespace frontend {

// The first file of that name in the user's and the system's font folders; empty when none.
std::filesystem::path FindFontFile(std::string_view fileName);

class FontLibrary {
 public:
  explicit FontLibrary(engine::Log& log);
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary();

  // The font set to `pixels` (clamped to 1..512); null when it is not installed.
  TTF_Font* At(int pixels, bool bold);

  // The width in pixels of one run of text without line breaks at that size. Kept per text
  // and size: fitting a label tries sizes and then paints at one of them, and a screen's
  // words repeat, so each is measured by the font once.
  int Width(const std::string& text, int pixels, bool bold);

 private:
  struct Face {
    const char* fileName;
    bool tried = false;
    std::string bytes;               // the font file; empty when it is missing or unreadable
    std::map<int, TTF_Font*> sizes;  // by pixel size
  };
  // Whether the face's file is read (read on first use).
  bool Read(Face& face);
  TTF_Font* SizeOf(Face& face, int pixels);
  static void CloseAll(Face& face);

  engine::Log* log_;
  bool ready_ = false;
  std::unordered_map<std::string, int> widths_;
  Face regular_{"DejaVuSans.ttf", false, {}, {}};
  Face bold_{"DejaVuSans-Bold.ttf", false, {}, {}};
};

}  // namespace frontend
