/*
 * Finds the font files, reads each style's bytes into memory once and opens a font over them for
 * each pixel size asked for. At picks the style and goes through Read and then SizeOf; Width
 * measures with the font At returns and remembers the result. Both the open sizes and the widths
 * have a limit, and reaching it empties that cache rather than dropping single entries. Failures
 * are logged and end as a null font or a width of 0.
 */
#include "frontend/sdl/font_library.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace frontend {

namespace {

std::vector<std::filesystem::path> FontFolders() {
  std::vector<std::filesystem::path> folders;
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and the default under HOME is used
  // instead.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    folders.emplace_back(std::filesystem::path(data) / "fonts");
  else if (home && *home)
    folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
  if (home && *home) folders.emplace_back(std::filesystem::path(home) / ".fonts");
  std::string dirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  std::size_t start = 0;
  // Splits at the colons and skips empty parts: "/a::/b" gives /a/fonts and /b/fonts. After the
  // last part start becomes size + 1, which ends the loop.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (end > start) folders.emplace_back(std::filesystem::path(dirs.substr(start, end - start)) / "fonts");
    start = end + 1;
  }
  return folders;
}

}  // namespace

std::filesystem::path FindFontFile(std::string_view fileName) {
  // Debian's place first: it spares walking every font folder.
  const std::filesystem::path usual = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fileName;
  std::error_code ec;
  if (std::filesystem::is_regular_file(usual, ec)) return usual;
  for (const auto& folder : FontFolders()) {
    if (!std::filesystem::is_directory(folder, ec)) continue;
    // Errors go to ec instead of being thrown; one that occurs mid-walk ends the search of this
    // folder, and the next folder is tried.
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->path().filename() == fileName) return it->path();
  }
  return {};
}

FontLibrary::FontLibrary(engine::Log& log) : log_(&log) {
  ready_ = TTF_Init() == 0;
  if (!ready_) log_->Error(std::string("text cannot be drawn: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed while SDL_ttf is still up, so this comes before TTF_Quit.
  for (Face* face : {&regular_, &bold_}) CloseAll(*face);
  if (ready_) TTF_Quit();
}

void FontLibrary::CloseAll(Face& face) {
  for (auto& [pixels, font] : face.sizes)
    if (font) TTF_CloseFont(font);
  face.sizes.clear();
}

bool FontLibrary::Read(Face& face) {
  if (face.tried) return !face.bytes.empty();
  // Set before the search, so a missing or unreadable file is looked for and logged once, not at
  // each piece of text.
  face.tried = true;
  const std::filesystem::path file = FindFontFile(face.fileName);
  if (file.empty()) {
    log_->Error(std::string("font ") + face.fileName + " not found (install fonts-dejavu-core); text is not drawn");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  face.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) face.bytes.clear();
  if (face.bytes.empty()) log_->Error("font " + file.string() + " cannot be read; text is not drawn");
  return !face.bytes.empty();
}

TTF_Font* FontLibrary::SizeOf(Face& face, int pixels) {
  constexpr std::size_t kMaxSizes = 32;  // sizes kept open per style before they are opened afresh
  if (const auto found = face.sizes.find(pixels); found != face.sizes.end()) return found->second;
  // The 33rd size closes the 32 open ones, so a pointer got earlier for this style dangles from
  // here on. Callers use a font at once and ask again rather than store it.
  if (face.sizes.size() >= kMaxSizes) CloseAll(face);
  // The bytes outlive every font opened over them: they go only with the library.
  SDL_RWops* bytes = SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size()));
  // The 1 hands the stream over to SDL_ttf, which frees it with the font or when opening fails.
  TTF_Font* font = bytes ? TTF_OpenFontRW(bytes, 1, pixels) : nullptr;
  if (!font) log_->Error(std::string("font ") + face.fileName + " cannot be opened: " + TTF_GetError());
  // A null is kept too, so a size that cannot be opened is not tried and logged again at each use.
  face.sizes.emplace(pixels, font);
  return font;
}

TTF_Font* FontLibrary::At(int pixels, bool bold) {
  if (!ready_) return nullptr;
  Face* face = bold ? &bold_ : &regular_;
  // Read is cheap to call again: after the first try it only reports whether there are bytes.
  if (!Read(*face) && bold) face = &regular_;  // a missing bold face falls back to the regular one
  if (!Read(*face)) return nullptr;
  return SizeOf(*face, std::clamp(pixels, 1, 512));
}

int FontLibrary::Width(const std::string& text, int pixels, bool bold) {
  constexpr std::size_t kMaxKept = 8192;  // widths kept before the cache starts again
  // The style letter also parts the size from the text: size 1 with "2x" gives "1r2x", size 12
  // with "x" gives "12rx".
  std::string key = std::to_string(pixels) + (bold ? "b" : "r") + text;
  if (const auto found = widths_.find(key); found != widths_.end()) return found->second;
  int width = 0, height = 0;
  TTF_Font* font = At(pixels, bold);
  // A failure returns before the cache is touched, so a 0 from here is not remembered as the
  // text's width.
  if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
  if (widths_.size() >= kMaxKept) widths_.clear();
  widths_.emplace(std::move(key), width);
  return width;
}

}  // namespace frontend
