#include "backend/nickname.h"

#include <utf8proc.h>

#include <optional>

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

bool IsTag(char32_t c) { return c >= 0xE0000 && c <= 0xE007F; }

// Letters that draw as nothing at all: a row of them looks like an empty name.
bool IsFiller(char32_t c) {
  return c == 0x2800 /* braille blank */ || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 /* Hangul */;
}

utf8proc_category_t CategoryOf(char32_t c) { return utf8proc_category(static_cast<utf8proc_int32_t>(c)); }

// Unassigned, surrogate and format code points, and those Unicode says to draw as nothing.
bool IsInvisible(char32_t c) {
  utf8proc_category_t category = CategoryOf(c);
  return category == UTF8PROC_CATEGORY_CN || category == UTF8PROC_CATEGORY_CF || category == UTF8PROC_CATEGORY_CS ||
         category == UTF8PROC_CATEGORY_CO || utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->ignorable;
}

bool IsMark(char32_t c) {
  utf8proc_category_t category = CategoryOf(c);
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

bool IsLetterOrDigit(char32_t c) {
  utf8proc_category_t category = CategoryOf(c);
  return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_NO && !IsMark(c);
}

// The game's font draws text symbols of the first plane but no emoji, and every symbol past
// it is a pictograph (emoji, skin tones, flags, game tiles): drawn as a box, they are refused.
bool IsPictograph(char32_t c) {
  utf8proc_category_t category = CategoryOf(c);
  return c >= 0x10000 && (category == UTF8PROC_CATEGORY_SO || category == UTF8PROC_CATEGORY_SK);
}

// Enough for the stacked vowels and tone marks of real scripts; more only smears the name.
constexpr int kMaxMarksPerLetter = 3;

// The first rule the trimmed, normalised nickname breaks, checked code point by code point.
std::optional<Error> BrokenRule(const std::u32string& nickname) {
  int marks = 0;
  bool afterLetter = false;
  for (char32_t c : nickname) {
    if (IsTag(c)) return BadParameter("The nickname may not contain tag characters.");
    if (IsFiller(c)) return BadParameter("The nickname may not contain blank filler characters.");
    if (!IsPrintable(c) || IsInvisible(c)) return BadParameter("The nickname may contain only printable characters.");
    if (IsPictograph(c)) return BadParameter("The nickname may not contain emoji or pictographs.");
    if (!IsMark(c)) {
      afterLetter = IsLetterOrDigit(c);
      marks = 0;
      continue;
    }
    if (!afterLetter) return BadParameter("A combining mark in the nickname must follow a letter or digit.");
    if (++marks > kMaxMarksPerLetter) {
      return BadParameter("The nickname may have at most 3 combining marks on one letter.");
    }
  }
  return std::nullopt;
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
  // One spelling per look: "E" and a combining acute accent are the same name as "É".
  auto points = DecodeUtf8(ToNfc(raw));
  if (!points) return BadParameter("The nickname is not valid UTF-8 text.");
  size_t begin = 0, end = points->size();
  while (begin < end && IsWhiteSpace((*points)[begin])) ++begin;
  while (end > begin && IsWhiteSpace((*points)[end - 1])) --end;
  std::u32string trimmed = points->substr(begin, end - begin);
  if (trimmed.size() < static_cast<size_t>(kNicknameMinLength)) {
    return BadParameter("The nickname is too short: it needs at least 3 characters.");
  }
  if (trimmed.size() > static_cast<size_t>(kNicknameMaxLength)) {
    return BadParameter("The nickname is too long: it may have at most 20 characters.");
  }
  if (auto broken = BrokenRule(trimmed)) return *broken;
  std::string text = EncodeUtf8(trimmed);
  return Nickname{text, FoldCase(text)};
}

}  // namespace backend
