/*
 * Checks how ParseRichText cuts text with size tags into runs, each with its own font size; the
 * second argument is the size outside the tags.
 */
#include "frontend/text/rich_text.h"

#include <gtest/gtest.h>

namespace {

using Runs = std::vector<frontend::TextRun>;

TEST(RichText, SizeMarkupSplitsRuns) {
  const struct {
    const char* markup;
    Runs runs;
  } cases[] = {
      {"plain", {{"plain", 48}}},
      {"<size=20>BET </size> 8", {{"BET ", 20}, {" 8", 48}}},
      {"a<size=30>b<size=10>c</size>d</size>e", {{"a", 48}, {"b", 30}, {"c", 10}, {"d", 30}, {"e", 48}}},
      {"AUTO\nON", {{"AUTO\nON", 48}}},
      // Not markup: kept as text.
      {"<b>x</b> <size=>y <size=-3>z", {{"<b>x</b> <size=>y <size=-3>z", 48}}},
      {"stray </size> close", {{"stray </size> close", 48}}},
      {"<size=20>unclosed", {{"unclosed", 20}}},
      {"", {}},
  };
  // Tags nest: in the third case closing 10 returns to 30, then to 48.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(frontend::ParseRichText(c.markup, 48), c.runs);
  }
}

}  // namespace
