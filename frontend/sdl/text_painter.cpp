/*
 * Turns marked-up text into lines of measured pieces, then either adds up their size or paints
 * them white into one surface. Measuring and painting run the same steps, so they break lines at
 * the same places: the text is cut into atoms, each atom gets its width, and the atoms are
 * gathered into lines. Widths must be set before the lines are broken, as wrapping and line widths
 * are sums of them.
 */
#include "frontend/sdl/text_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/text/rich_text.h"

namespace frontend {

namespace {

enum class AtomKind { Word, Space, Break };

struct Atom {
  AtomKind kind;
  std::string text;
  int pixels;
  int width = 0;
};

// Points into the atom vector, which must outlive the lines and not be resized while they are in
// use.
struct Line {
  std::vector<const Atom*> atoms;
  int width = 0;
  int ascent = 0;
  int height = 0;
};

// Words, blank runs and line breaks of every run, each with its pixel size.
std::vector<Atom> SplitAtoms(const TextRequest& request) {
  std::vector<Atom> atoms;
  for (const TextRun& run : ParseRichText(request.text, request.size)) {
    const int pixels =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * request.pixelsPerPoint)));
    const std::string& s = run.text;
    for (std::size_t i = 0; i < s.size();) {
      if (s[i] == '\n') {
        atoms.push_back({AtomKind::Break, "", pixels});
        ++i;
        continue;
      }
      const bool space = s[i] == ' ';
      // Takes the longest stretch of blanks or of non-blanks: "a  b" gives "a", two blanks as one
      // atom, then "b".
      std::size_t end = i;
      while (end < s.size() && s[end] != '\n' && (s[end] == ' ') == space) ++end;
      atoms.push_back({space ? AtomKind::Space : AtomKind::Word, s.substr(i, end - i), pixels});
      i = end;
    }
  }
  return atoms;
}

void Measure(FontLibrary& fonts, bool bold, std::vector<Atom>& atoms) {
  for (Atom& a : atoms) {
    if (a.kind != AtomKind::Break) a.width = fonts.Width(a.text, a.pixels, bold);
  }
}

// Closes a line. Trailing blanks are cut off so that they don't shift centred or right-aligned
// text. The tallest atom left sets ascent and height; an empty line takes the base size, so blank
// lines keep their height.
void Finish(FontLibrary& fonts, bool bold, int basePixels, Line& line, std::vector<Line>& lines) {
  while (!line.atoms.empty() && line.atoms.back()->kind == AtomKind::Space) {
    line.width -= line.atoms.back()->width;
    line.atoms.pop_back();
  }
  int maxPixels = basePixels;
  if (!line.atoms.empty()) {
    maxPixels = 0;
    for (const Atom* a : line.atoms) maxPixels = std::max(maxPixels, a->pixels);
  }
  TTF_Font* font = fonts.At(maxPixels, bold);
  line.ascent = TTF_FontAscent(font);
  line.height = TTF_FontLineSkip(font);
  lines.push_back(std::move(line));
  line = Line{};
}

std::vector<Line> BreakLines(FontLibrary& fonts, const TextRequest& request, const std::vector<Atom>& atoms) {
  const int basePixels =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(request.size) * request.pixelsPerPoint)));
  std::vector<Line> lines;
  Line line;
  bool wrapped = false;  // the line was started by wrapping: its leading blanks go
  for (const Atom& a : atoms) {
    if (a.kind == AtomKind::Break) {
      Finish(fonts, request.bold, basePixels, line, lines);
      wrapped = false;
      continue;
    }
    if (a.kind == AtomKind::Space && wrapped && line.atoms.empty()) continue;
    const bool hasWord =
        std::any_of(line.atoms.begin(), line.atoms.end(), [](const Atom* x) { return x->kind == AtomKind::Word; });
    // At wrap width 100, a word of 60, a blank of 10 and a word of 50 make 120, so the last word
    // starts a new line. Without a word on the line yet, a too wide word stays there and
    // overflows.
    if (a.kind == AtomKind::Word && request.wrapWidth > 0 && hasWord &&
        static_cast<float>(line.width + a.width) > request.wrapWidth) {
      Finish(fonts, request.bold, basePixels, line, lines);
      wrapped = true;
    }
    line.atoms.push_back(&a);
    line.width += a.width;
  }
  // Runs even with no atoms pending, so text ending in a line break gets an empty last line.
  Finish(fonts, request.bold, basePixels, line, lines);
  return lines;
}

}  // namespace

SDL_Point MeasureText(FontLibrary& fonts, const TextRequest& request) {
  if (request.text.empty() || !fonts.At(12, request.bold)) return {0, 0};
  std::vector<Atom> atoms = SplitAtoms(request);
  Measure(fonts, request.bold, atoms);
  SDL_Point size{0, 0};
  for (const Line& l : BreakLines(fonts, request, atoms)) size.x = std::max(size.x, l.width), size.y += l.height;
  return size;
}

SurfacePtr PaintText(FontLibrary& fonts, const TextRequest& request) {
  if (request.text.empty() || !fonts.At(12, request.bold)) return nullptr;
  std::vector<Atom> atoms = SplitAtoms(request);
  Measure(fonts, request.bold, atoms);
  const std::vector<Line> lines = BreakLines(fonts, request, atoms);

  int width = 1, height = 0;
  for (const Line& l : lines) width = std::max(width, l.width), height += l.height;
  if (height <= 0) return nullptr;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  SDL_FillRect(out.get(), nullptr, 0);

  int top = 0;
  for (const Line& l : lines) {
    int x = static_cast<int>(std::lround(static_cast<float>(width - l.width) * request.lineAlign));
    for (const Atom* a : l.atoms) {
      if (a->kind == AtomKind::Word) {
        TTF_Font* font = fonts.At(a->pixels, request.bold);
        SurfacePtr word(TTF_RenderUTF8_Blended(font, a->text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (word) {
          // Copied as is: blending onto the clear surface would darken the glyph edges.
          SDL_SetSurfaceBlendMode(word.get(), SDL_BLENDMODE_NONE);
          // Puts mixed sizes on one baseline: with a line ascent of 40, a word whose font has 25
          // starts 15 pixels lower.
          SDL_Rect at{x, top + l.ascent - TTF_FontAscent(font), word->w, word->h};
          SDL_BlitSurface(word.get(), nullptr, out.get(), &at);
        }
      }
      x += a->width;
    }
    top += l.height;
  }
  return out;
}

}  // namespace frontend
