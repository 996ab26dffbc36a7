#pragma once
// The comma-separated text of the product catalog, cut into lines and fields.
//
// Lines end at every line feed; a carriage return before it ends the line's last field and
// is otherwise harmless, so LF and CR LF files read alike. Within a line, fields run left to
// right, each followed by an optional comma:
//   - a comma or carriage return right here: an empty field;
//   - a double quote: a quoted field of at least one character up to its closing quote, in
//     which commas are plain characters and "" stands for one quote;
//   - else the longest run of characters other than comma and carriage return (quotes inside
//     it stay).
// A comma at the very end of a line adds no field; values are not trimmed; every "" left in a
// value becomes one ". A quote that opens no valid quoted field starts a plain run instead.

#include <string>
#include <string_view>
#include <vector>

namespace catalog_text {

std::vector<std::string_view> SplitLines(std::string_view text);
std::vector<std::string> SplitFields(std::string_view line);

}  // namespace catalog_text
