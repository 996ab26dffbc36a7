#pragma once
// The engine log: plain lines and error lines, nothing more. Lines go to stderr unless a
// capture is installed (tests install one to read what the game wrote).

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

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
