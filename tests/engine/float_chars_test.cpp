// Floating-point text the same in every build: the game's own shortest-text writer and reader
// agree with the C++ library's, where the library has them, bit for bit.
#include "engine/core/compat/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "engine/core/compat/bit_cast.h"

namespace engine::compat {
namespace {

// Plain or exponent form, whichever is shorter, is the text expected: 0.0001f gives "1e-04" (5
// characters) and not "0.0001" (6), while 123456 stays plain because its exponent form is longer.
// The sign of a negative zero must show.
TEST(FloatCharsTest, ShortestTextOfTheNumbersThatMatter) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{0.1f, "0.1"},
                                         {0.5625f, "0.5625"},
                                         {2.0f, "2"},
                                         {-0.0f, "-0"},
                                         {1e10f, "1e+10"},
                                         {0.0001f, "1e-04"},
                                         {123456.0f, "123456"},
                                         {0.46153846f, "0.46153846"},
                                         {std::numeric_limits<float>::infinity(), "inf"},
                                         {std::numeric_limits<float>::denorm_min(), "1e-45"}})
    EXPECT_EQ(ShortestText(c.value), c.text) << c.text;
  EXPECT_EQ(ShortestText(std::nan("")), "nan");
  // An unsuffixed literal, so this one goes through as a double.
  EXPECT_EQ(ShortestText(0.3), "0.3");
}

#if defined(__cpp_lib_to_chars)
// Random bit patterns cover the whole range; each text is the library's and reads back exactly.
TEST(FloatCharsTest, AgreesWithTheLibraryOnRandomFloatsAndDoubles) {
  // A fixed seed draws the same patterns in every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  char buffer[64];
  for (int i = 0; i < 50000; ++i) {
    // Keeps the low 32 bits of the draw. Picking bits and not values gives tiny and huge exponents
    // the same chance as ordinary ones.
    const float f = BitCast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(f)) continue;
    // to_chars writes no terminating zero, so the string is cut at the pointer it returns.
    const std::string library(buffer, std::to_chars(buffer, buffer + sizeof buffer, f).ptr);
    ASSERT_EQ(ShortestText(f), library) << library;
    float back = 0;
    ASSERT_EQ(ReadNumber(library.data(), library.data() + library.size(), back).ec, std::errc{});
    // Compared as bits because == would accept 0 for -0.
    ASSERT_EQ(BitCast<std::uint32_t>(back), BitCast<std::uint32_t>(f)) << library;
  }
  for (int i = 0; i < 20000; ++i) {
    const double d = BitCast<double>(random());
    if (!std::isfinite(d)) continue;
    const std::string library(buffer, std::to_chars(buffer, buffer + sizeof buffer, d).ptr);
    ASSERT_EQ(ShortestText(d), library) << library;
  }
}
#endif

// A number ends where its grammar does: "1e" has no exponent digits, so one character is taken and
// the value is 1, and "0x10" reads as 0 and stops at the x. A leading plus or space is refused.
TEST(FloatCharsTest, ReadsAsTheLibraryReaderDoes) {
  struct Case {
    std::string text;
    std::errc ec;
    std::size_t read;  // characters taken
    double value;
  };
  for (const Case& c : std::vector<Case>{{"2.5", std::errc{}, 3, 2.5},
                                         {"-3", std::errc{}, 2, -3},
                                         {"1e3x", std::errc{}, 3, 1000},
                                         {"1e", std::errc{}, 1, 1},
                                         {".5", std::errc{}, 2, 0.5},
                                         {"0x10", std::errc{}, 1, 0},
                                         {"+1", std::errc::invalid_argument, 0, 9},
                                         {" 1", std::errc::invalid_argument, 0, 9},
                                         {"", std::errc::invalid_argument, 0, 9},
                                         {"abc", std::errc::invalid_argument, 0, 9},
                                         {"1e999", std::errc::result_out_of_range, 5, 9}}) {
    // A failed read must leave the target alone, so the failing rows of the table expect this 9
    // back.
    double value = 9;
    const auto result = ReadNumber(c.text.data(), c.text.data() + c.text.size(), value);
    EXPECT_EQ(result.ec, c.ec) << c.text;
    // A refused text takes 0 characters, but "1e999" is out of range only after all 5 were read.
    EXPECT_EQ(static_cast<std::size_t>(result.ptr - c.text.data()), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace
}  // namespace engine::compat
