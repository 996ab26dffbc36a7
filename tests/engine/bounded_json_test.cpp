/*
 * Checks a JSON parser that takes a depth limit and a byte limit and gives back either a value or
 * an error text. One test parses texts that just fit the limits, the other runs a table of bad
 * texts through the same checks. Two small builders make the nested input, so the depth in a case
 * is exact.
 */
#include "engine/core/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Depth 2 gives {"a": {"a": 1}}; the innermost value is a plain number, so only the objects count
// as levels.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"a": )";
  return text + "1" + std::string(depth, '}');
}

TEST(BoundedJson, ParsesWithinTheBounds) {
  const BoundedJson parsed = ParseBounded(R"({"a": [1, {"b": "c"}], "n": 1e300})", 3, 100);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.value["a"][1]["b"], "c");
  // A bare number nests zero levels and takes one byte, so it fits limits of 0 and 1 exactly.
  EXPECT_TRUE(ParseBounded("7", 0, 1).ok());
  // 32 levels still pass under a limit of 32; the table in the next test has 33 refused.
  EXPECT_TRUE(ParseBounded(Nested(32), 32, 100).ok());
}

TEST(BoundedJson, EveryErrorIsAnErrorTextNeverAThrow) {
  const struct {
    const char* what;
    std::string text;
    const char* says;
    // Deep cases raise this: 40 nested objects already take 281 bytes, so under 200 the size would
    // be at fault and not the depth.
    std::size_t maxBytes = 200;
  } cases[] = {
      {"a number beyond the double range", R"({"coin": {"int": 5}, "x": 1e400})", "is not valid JSON (number overflow"},
      {"cut short", R"({"a": )", "is not valid JSON (parse error"},
      {"empty", "", "is not valid JSON ("},
      {"invalid UTF-8", "\"\xff\"", "is not valid JSON ("},
      {"trailing text", "{} {}", "is not valid JSON ("},
      {"nested too deep", Nested(33), "nests deeper than 32 levels"},
      {"nested 100 000 deep", Nested(100000), "nests deeper than 32 levels", 1 << 20},
      {"objects nested too deep", NestedObjects(40), "nests deeper than 32 levels", 1 << 20},
      {"too long", std::string(300, ' ') + "1", "is larger than 200 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BoundedJson parsed = ParseBounded(c.text, 32, c.maxBytes);
    EXPECT_FALSE(parsed.ok());
    // A search from position 0 backwards can only match at the start, so the text must begin with
    // these words and may go on with details.
    EXPECT_EQ(parsed.error.rfind(c.says, 0), 0u) << parsed.error;
    EXPECT_TRUE(parsed.value.is_null());
    EXPECT_EQ(parsed.error.find("[json.exception"), std::string::npos) << parsed.error;
  }
}

}  // namespace
}  // namespace engine
