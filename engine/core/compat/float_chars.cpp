/*
 * Converts floats and doubles to the shortest decimal text that reads back as the same value, and
 * parses such text from a character range. Writing splits the magnitude into digits and an
 * exponent, lays them out in fixed and in scientific form and keeps the shorter. Reading screens
 * the first characters itself, then leaves the conversion to the C library.
 */
#include "engine/core/compat/float_chars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace engine::compat {

namespace {

// Digits and decimal exponent of the shortest "%.*e" text that reads back as `value`.
struct Decimal {
  std::string digits;  // no trailing zeros, at least one digit
  int exponent = 0;    // of the first digit
};

// Parses at the precision of T: 0.1f matches "1e-01" as a float, but widened to double it would
// not.
template <typename T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

template <typename T>
Decimal Shortest(T magnitude) {
  // 9 and 17 significant digits are enough to restore any float or double, so the last try needs
  // no check.
  constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
  char text[64];
  for (int digits = 1;; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(magnitude));
    if (digits == kMaxDigits || ReadBack<T>(text) == magnitude) break;
  }
  Decimal d;
  const char* c = text;
  for (; *c != 'e'; ++c)
    if (*c != '.') d.digits += *c;
  d.exponent = std::atoi(c + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string Scientific(const Decimal& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  const int e = std::abs(d.exponent);
  out += d.exponent < 0 ? "e-" : "e+";
  if (e < 10) out += '0';
  return out + std::to_string(e);
}

// A whole number past the shortest digits is written out exactly, as the C++ library does
// ("22531205120", not "22531205000"): as long, and what the number really is.
std::string Fixed(const Decimal& d, double magnitude) {
  const int length = static_cast<int>(d.digits.size());
  // 0.00123 has digits "123" and exponent -3: two zeros go after the point.
  if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  if (length <= d.exponent + 1) {
    // The largest double has 309 digits before the point, so 400 characters hold any value.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", magnitude);
    return text;
  }
  return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
         d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

template <typename T>
std::string Text(T value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const Decimal d = Shortest(std::fabs(value));
  std::string fixed = Fixed(d, static_cast<double>(std::fabs(value))), scientific = Scientific(d);
  // A tie goes to the fixed form: 10000 stays "10000", while 100000 becomes "1e+05".
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

template <typename T>
ReadResult Read(const char* first, const char* last, T& value) {
  const char* c = first;
  if (c != last && *c == '-') ++c;
  // strtod would skip leading spaces and accept a plus sign; this test rejects both, also after a
  // minus.
  if (c == last ||
      !(std::isdigit(static_cast<unsigned char>(*c)) || *c == '.' || *c == 'i' || *c == 'I' || *c == 'n' || *c == 'N'))
    return {first, std::errc::invalid_argument};
  // Hexadecimal is not decimal: "0x1p3" reads as the 0 before the x.
  if (*c == '0' && c + 1 != last && (c[1] == 'x' || c[1] == 'X')) {
    value = *first == '-' ? -T(0) : T(0);
    return {c + 1, std::errc{}};
  }
  // The range need not end in a null character, which strtod requires, hence the copy.
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  T read;
  if constexpr (std::is_same_v<T, float>)
    read = std::strtof(text.c_str(), &end);
  else
    read = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // ERANGE may also accompany a subnormal result, which is kept. Only overflow to infinity or
  // underflow to zero is an error, and then `value` stays untouched.
  if (errno == ERANGE && (std::isinf(read) || read == 0)) return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc{}};
}

}  // namespace

std::string ShortestText(float value) { return Text(value); }
std::string ShortestText(double value) { return Text(value); }

ReadResult ReadNumber(const char* first, const char* last, double& value) { return Read(first, last, value); }
ReadResult ReadNumber(const char* first, const char* last, float& value) { return Read(first, last, value); }

}  // namespace engine::compat
