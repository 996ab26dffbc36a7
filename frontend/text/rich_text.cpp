/*
 * Goes through the markup once from left to right with a stack of sizes whose top applies to the
 * text being read. Text is appended only when a valid tag is met or the input ends, so a tag that
 * fails to parse simply stays in the pending text.
 */
#include "frontend/text/rich_text.h"

#include <charconv>

namespace frontend {

namespace {

void Append(std::vector<TextRun>& runs, std::string_view text, int size) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().size == size)
    runs.back().text += text;
  else
    runs.push_back({std::string(text), size});
}

// Reads "<size=N>" at the start of `s`; the tag's length, or 0 when it is not one.
std::size_t OpeningTag(std::string_view s, int* size) {
  constexpr std::string_view kOpen = "<size=";
  if (!s.starts_with(kOpen)) return 0;
  const std::size_t close = s.find('>');
  if (close == std::string_view::npos) return 0;
  const std::string_view number = s.substr(kOpen.size(), close - kOpen.size());
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The number must fill the whole space up to the bracket: "<size=12px>" stops early and
  // "<size=>" gives an error, so both are refused, with *size left untouched.
  if (error != std::errc{} || end != number.data() + number.size() || value <= 0) return 0;
  *size = value;
  return close + 1;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view markup, int baseSize) {
  constexpr std::string_view kClose = "</size>";
  std::vector<TextRun> runs;
  std::vector<int> sizes{baseSize};
  std::size_t start = 0;  // first character not yet appended
  std::size_t i = 0;
  while ((i = markup.find('<', i)) != std::string_view::npos) {
    int size = 0;
    std::size_t tagLength = OpeningTag(markup.substr(i), &size);
    // The base size is never popped, so a stray closing tag stays literal text.
    const bool closing = tagLength == 0 && sizes.size() > 1 && markup.substr(i).starts_with(kClose);
    if (closing) tagLength = kClose.size();
    if (tagLength == 0) {
      ++i;
      continue;
    }
    Append(runs, markup.substr(start, i - start), sizes.back());
    if (closing)
      sizes.pop_back();
    else
      sizes.push_back(size);
    i += tagLength;
    start = i;
  }
  // An unclosed tag lasts to the end. With base 20, "a<size=30>b" ends here by appending "b" at
  // 30.
  Append(runs, markup.substr(start), sizes.back());
  return runs;
}

}  // namespace frontend
