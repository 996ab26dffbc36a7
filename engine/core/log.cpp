#include "engine/core/log.h"

#include <cstdio>

namespace engine {

void Log::Info(std::string_view text) { Write(false, text); }
void Log::Error(std::string_view text) { Write(true, text); }

void Log::Write(bool error, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (capturing_) {
    captured_.push_back({error, std::string(text)});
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

void Log::StopCapture() {
  std::lock_guard lock(mutex_);
  capturing_ = false;
}

std::vector<Log::Line> Log::Captured() const {
  std::lock_guard lock(mutex_);
  return captured_;
}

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
