/*
 * Turns UTF-8 into code points and back, and composes text to NFC through utf8proc. Validation is
 * just a decode whose result is thrown away, so the two cannot disagree on what is well formed.
 * Normalising reports no failure: text that utf8proc rejects comes back unchanged.
 */
#include "backend/utf8.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace backend {

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length; a stray continuation byte such as 0x80 matches no
    // pattern and gives 0.
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    // Checked before the continuation bytes are read, so a sequence cut off at the end never reads
    // past text.
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t point = length == 1 ? byte : length == 2 ? (byte & 0x1F) : length == 3 ? (byte & 0x0F) : (byte & 0x07);
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms: C0 AF decodes to 0x2F, below the two-byte minimum 0x80.
    if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    out.push_back(point);
    i += length;
  }
  return out;
}

bool IsValidUtf8(std::string_view text) { return DecodeUtf8(text).has_value(); }

std::string EncodeUtf8(std::u32string_view codePoints) {
  std::string out;
  for (char32_t p : codePoints) {
    if (p < 0x80) {
      out.push_back(static_cast<char>(p));
    } else if (p < 0x800) {
      // U+00E9 becomes C3 A9: the top bits 3 go into C0, the low six bits 0x29 into 80.
      out.push_back(static_cast<char>(0xC0 | (p >> 6)));
      out.push_back(static_cast<char>(0x80 | (p & 0x3F)));
    } else if (p < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (p >> 12)));
      out.push_back(static_cast<char>(0x80 | ((p >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (p & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (p >> 18)));
      out.push_back(static_cast<char>(0x80 | ((p >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((p >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (p & 0x3F)));
    }
  }
  return out;
}

std::string ToNfc(std::string_view text) {
  utf8proc_uint8_t* mapped = nullptr;
  // The length is given, so a NUL inside the text is kept rather than ending it.
  utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                   &mapped, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // utf8proc_map allocates the result with malloc, so free releases it on both returns.
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
  if (length < 0) return std::string(text);  // not UTF-8: left for the caller's own check
  return std::string(reinterpret_cast<const char*>(mapped), static_cast<size_t>(length));
}

}  // namespace backend
