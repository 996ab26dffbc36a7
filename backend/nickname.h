// The nickname rules: in normal form C, 3 to 20 characters after trimming white space, printable
// and visible (no fillers, tags, emoji, lone or piled-up combining marks), unique without
// regard to letter case. Case folding maps the capitals of Basic Latin, Latin-1, Greek and
// Cyrillic to their small letters; other scripts are compared as written.
#pragma once

#include <string>

#include "backend/result.h"

namespace backend {

struct Nickname {
  std::string text;    // trimmed, as the player wrote it
  std::string folded;  // the form that must be unique
};

inline constexpr int kNicknameMinLength = 3;
inline constexpr int kNicknameMaxLength = 20;

// The nickname, or a 400 Error whose message says what is wrong.
Result<Nickname> CheckNickname(const std::string& raw);
// The case-folded form of valid UTF-8 text.
std::string FoldCase(const std::string& text);

}  // namespace backend
