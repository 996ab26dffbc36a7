// UTF-8 checks for everything that comes in from outside (bodies, paths, query values), and
// the normal form that text is compared in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The code points of valid UTF-8 text; nullopt when it is not valid.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);
// Valid UTF-8 text in Unicode normalisation form C, so that one letter written as a base and an
// accent and the same letter written as one code point become the same text.
std::string ToNfc(std::string_view text);

}  // namespace backend
