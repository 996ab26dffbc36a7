/*
 * Prints request lines and notes to standard output, with one mutex keeping the lines of different
 * threads whole.
 */
#include "backend/server/request_log.h"

#include <cstdio>

#include "backend/clock.h"

namespace backend::server {

namespace {

// Control characters of a path would forge log lines; show them as '?'.
std::string Printable(const std::string& text) {
  // Cut to 200 bytes, so one long path cannot swell the log.
  std::string out = text.substr(0, 200);
  for (char& c : out) c = (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
  return out;
}

}  // namespace

void RequestLog::Request(const std::string& peer, const std::string& method, const std::string& path, int status,
                         std::chrono::microseconds took) {
  // Taken before the lock, so threads that wait can print slightly out of time order.
  std::string time = FormatIsoMillis(SystemClock().Now());
  std::lock_guard lock(mutex_);
  // Microseconds become milliseconds: 1500 prints as 1.5ms.
  std::printf("%s %s %s %s %d %.1fms\n", time.c_str(), Printable(peer).c_str(), Printable(method).c_str(),
              Printable(path).c_str(), status, static_cast<double>(took.count()) / 1000.0);
}

void RequestLog::Flush() {
  std::lock_guard lock(mutex_);
  std::fflush(stdout);
}

void RequestLog::Note(const std::string& text) {
  std::lock_guard lock(mutex_);
  std::printf("berrimax-server: %s\n", text.c_str());
  std::fflush(stdout);
}

}  // namespace backend::server
