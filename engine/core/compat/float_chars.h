#pragma once
// Floating-point numbers to and from text, the same in every build (the browser build's C++
// library has no floating-point std::to_chars or std::from_chars): the shortest text that
// reads back as the same number, in the "C" locale whatever the process's locale is.

#include <string>
#include <string_view>
#include <system_error>

namespace engine::compat {

// The shortest decimal text that reads back as exactly `value`, fixed or scientific, whichever
// is shorter (fixed on a tie): 0.1f -> "0.1", 1e10f -> "1e+10", 0.0001f -> "1e-04".
std::string ShortestText(float value);
std::string ShortestText(double value);

struct ReadResult {
  const char* ptr;  // the first character not read
  std::errc ec;     // std::errc{} when a number was read
};

// Reads a decimal number at the start of [first, last) as std::from_chars does: an optional
// '-', no leading blanks, no '+', no hexadecimal. The value is left alone when nothing was
// read (invalid_argument) or the number is out of range (result_out_of_range).
ReadResult ReadNumber(const char* first, const char* last, double& value);
ReadResult ReadNumber(const char* first, const char* last, float& value);

}  // namespace engine::compat
