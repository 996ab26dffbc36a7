// The command line against any words. The input is the words after the program name,
// separated by NUL bytes (as the kernel hands them over). Parsing never crashes; it either
// takes the words, with every number in range, or refuses them saying why.

#include "app/command_line.h"

#include <cstdint>
#include <string>
#include <vector>

#include "support/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back().push_back(static_cast<char>(data[i]));
  }
  if (size == 0) words.clear();

  const app::ParsedCommandLine parsed = app::ParseCommandLine(words);
  if (!parsed.ok) {
    FUZZ_CHECK(!parsed.error.empty(), "a refusal says why");
    return 0;
  }
  FUZZ_CHECK(parsed.error.empty(), "accepted words leave no error");
  if (const auto& size = parsed.options.size) {
    FUZZ_CHECK(size->width >= 1 && size->width <= 16384 && size->height >= 1 && size->height <= 16384,
               "a screen size is within 1 to 16384 pixels a side");
  }
  return 0;
}
