/*
 * Checks a raw nickname and derives the folded form used for uniqueness. CheckNickname decodes to
 * code points, trims, checks length and then characters, and encodes the result again. Working on
 * code points makes the length limits count characters rather than bytes.
 */
#include "backend/nickname.h"

#include "backend/utf8.h"

namespace backend {

namespace {

// Wider than ASCII, so that trimming also removes no-break and ideographic spaces. Inside a name,
// IsPrintable lets only the plain space through.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Control, invisible-format and non-characters, and white space other than the plain space:
// a nickname made of these could look like another one or like nothing.
bool IsPrintable(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  if (c != 0x20 && IsWhiteSpace(c)) return false;
  if ((c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F)) return false;
  // The mask catches the last two code points of each plane: 0x1FFFF & 0xFFFE is 0xFFFE.
  if (c == 0xFEFF || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return false;
  if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return false;  // private use
  return true;
}

char32_t FoldCodePoint(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;     // Latin-1: À..Þ except ×
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;  // Greek capitals
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic А..Я
  // These capitals lie 80 below their small letters, not 32: U+0401 becomes U+0451.
  if (c >= 0x400 && c <= 0x40F) return c + 80;                // Cyrillic Ѐ..Џ
  return c;
}

}  // namespace

std::string FoldCase(const std::string& text) {
  auto points = DecodeUtf8(text);
  // Invalid UTF-8 comes back unchanged, not as an error.
  if (!points) return text;
  for (char32_t& c : *points) c = FoldCodePoint(c);
  return EncodeUtf8(*points);
}

Result<Nickname> CheckNickname(const std::string& raw) {
  auto points = DecodeUtf8(raw);
  if (!points) return BadParameter("The nickname is not valid UTF-8 text.");
  size_t begin = 0, end = points->size();
  while (begin < end && IsWhiteSpace((*points)[begin])) ++begin;
  while (end > begin && IsWhiteSpace((*points)[end - 1])) --end;
  // A name of white space alone leaves begin equal to end, so it is empty here and refused as too
  // short.
  std::u32string trimmed = points->substr(begin, end - begin);
  if (trimmed.size() < static_cast<size_t>(kNicknameMinLength)) {
    return BadParameter("The nickname is too short: it needs at least 3 characters.");
  }
  if (trimmed.size() > static_cast<size_t>(kNicknameMaxLength)) {
    return BadParameter("The nickname is too long: it may have at most 20 characters.");
  }
  for (char32_t c : trimmed) {
    if (!IsPrintable(c)) return BadParameter("The nickname may contain only printable characters.");
  }
  std::string text = EncodeUtf8(trimmed);
  // "  Zoë " gives text "Zoë" and folded "zoë"; it has 3 code points, though 4 bytes, and so just
  // passes.
  return Nickname{text, FoldCase(text)};
}

}  // namespace backend
