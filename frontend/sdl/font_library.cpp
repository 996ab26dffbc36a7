#include "frontend/sdl/font_library.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace frontend {

namespace {

std::vector<std::filesystem::path> FontFolders() {
  std::vector<std::filesystem::path> folders;
  const char* home = std::getenv("HOME");
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    folders.emplace_back(std::filesystem::path(data) / "fonts");
  else if (home && *home)
    folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
  if (home && *home) folders.emplace_back(std::filesystem::path(home) / ".fonts");
  std::string dirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  std::size_t start = 0;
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
  for (Face* face : {&regular_, &bold_})
    if (face->font) TTF_CloseFont(face->font);
  if (ready_) TTF_Quit();
}

TTF_Font* FontLibrary::Open(Face& face) {
  if (face.tried) return face.font;
  face.tried = true;
  const std::filesystem::path file = FindFontFile(face.fileName);
  if (file.empty()) {
    log_->Error(std::string("font ") + face.fileName + " not found (install fonts-dejavu-core); text is not drawn");
    return nullptr;
  }
  face.font = TTF_OpenFont(file.c_str(), 16);
  face.pixels = 16;
  if (!face.font) log_->Error("font " + file.string() + " cannot be opened: " + TTF_GetError());
  return face.font;
}

TTF_Font* FontLibrary::At(int pixels, bool bold) {
  if (!ready_) return nullptr;
  Face& face = bold ? bold_ : regular_;
  TTF_Font* font = Open(face);
  if (!font && bold) font = Open(regular_);  // a missing bold face falls back to the regular one
  if (!font) return nullptr;
  Face& used = font == face.font ? face : regular_;
  pixels = std::clamp(pixels, 1, 512);
  if (used.pixels != pixels) {
    TTF_SetFontSize(font, pixels);
    used.pixels = pixels;
  }
  return font;
}

int FontLibrary::Width(const std::string& text, int pixels, bool bold) {
  constexpr std::size_t kMaxKept = 8192;  // widths kept before the cache starts again
  std::string key = std::to_string(pixels) + (bold ? "b" : "r") + text;
  if (const auto found = widths_.find(key); found != widths_.end()) return found->second;
  int width = 0, height = 0;
  TTF_Font* font = At(pixels, bold);
  if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
  if (widths_.size() >= kMaxKept) widths_.clear();
  widths_.emplace(std::move(key), width);
  return width;
}

}  // namespace frontend
