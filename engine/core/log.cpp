/*
 * Escapes each line, then either stores it in the capture or prints it to stderr. Info and Error
 * both go through Write, and the mutex keeps the capture state and its lines consistent between
 * threads.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

std::string EscapeControlCharacters(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  char hex[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, since with a signed char the bytes of UTF-8 text would be negative and pass for
    // control characters below 0x20.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\r') {
      shown += "\\r";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      shown += hex;
    } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // U+0080 to U+009F: the C1 controls, which some terminals obey as escape sequences.
      std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(text[++i]));
      shown += hex;
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return shown;
}

void Log::Info(std::string_view text) { Write(false, text); }
void Log::Error(std::string_view text) { Write(true, text); }

void Log::Write(bool error, std::string_view raw) {
  const std::string text = EscapeControlCharacters(raw);
  std::lock_guard lock(mutex_);
  // Tested before quiet, so a capture also holds the plain lines that quiet would drop.
  if (capturing_) {
    captured_.push_back({error, text});
    return;
  }
  if (!error && quiet) return;
  std::fprintf(stderr, "%s%.*s\n", error ? "error: " : "", static_cast<int>(text.size()), text.data());
}

void Log::StartCapture() {
  std::lock_guard lock(mutex_);
  capturing_ = true;
  captured_.clear();
}

// The captured lines stay readable until the next StartCapture clears them.
void Log::StopCapture() {
  std::lock_guard lock(mutex_);
  capturing_ = false;
}

std::vector<Log::Line> Log::Captured() const {
  std::lock_guard lock(mutex_);
  return captured_;
}

// Compares with the escaped text: a line logged with a real newline is found by a backslash and an
// n, not by the newline.
bool Log::ContainsLine(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : captured_)
    if (line.text == text) return true;
  return false;
}

bool Log::ContainsText(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : captured_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
