// The headless script parser against any script. It never crashes; it either takes the whole
// script, with every command on a real line and its numbers in range, or refuses it with one
// line that names the source and the line.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/script/script.h"
#include "support/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;

  frontend::Script script;
  std::string error;
  if (!frontend::ParseScript(text, "fuzz.txt", &script, &error)) {
    FUZZ_CHECK(error.rfind("fuzz.txt:", 0) == 0, "a refusal names the script");
    FUZZ_CHECK(error.find('\n') == std::string::npos, "a refusal is one line");
    return 0;
  }
  int previous = 0;
  for (const frontend::ScriptCommand& c : script.commands) {
    FUZZ_CHECK(c.line > previous && c.line <= lines, "commands keep their lines, in order");
    previous = c.line;
    FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0, "a wait is a finite time, not negative");
    FUZZ_CHECK(c.frames >= 0, "a frame count is not negative");
  }
  return 0;
}
