#pragma once
// The engine log: plain lines and error lines, nothing more. Lines go to stderr unless a
// capture is installed (tests install one to read what the game wrote). A line often quotes
// outside text (a key name, a link, a path), so its control characters are escaped, printed
// and captured alike: one call is always exactly one line.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// `text` with every control character shown as an escape (\n, \r, \t, \x1b, \u009b for the
// C1 controls), so that no text from outside can break a log line or command the terminal.
std::string EscapeControlCharacters(std::string_view text);

class Log {
 public:
  struct Line {
    bool error;
    std::string text;
  };

  void Info(std::string_view text);
  void Error(std::string_view text);

  // While capturing, lines are kept in memory (and not printed) until StopCapture.
  void StartCapture();
  void StopCapture();
  std::vector<Line> Captured() const;
  bool ContainsLine(std::string_view text) const;      // a captured line equal to text
  bool ContainsText(std::string_view fragment) const;  // a captured line holding fragment

  bool quiet = false;  // drop plain lines when printing (the app's --quiet); errors still print

 private:
  void Write(bool error, std::string_view text);
  mutable std::mutex mutex_;  // back-end threads may log too
  bool capturing_ = false;
  std::vector<Line> captured_;
};

}  // namespace engine
