#include "platform/analytics/events_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace platform {

EventsFile::EventsFile(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

std::filesystem::path EventsFile::rotatedFile() const {
  auto rotated = file_;
  rotated += ".1";
  return rotated;
}

bool EventsFile::Append(const std::string& line, engine::Log& log) {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (ec) return Fail("cannot create " + file_.parent_path().string() + ": " + ec.message(), lastError_, log);

  const std::string text = line + "\n";
  RotateIfFull(text.size(), log);

  errno = 0;
  std::FILE* out = std::fopen(file_.c_str(), "ab");
  if (!out) return Fail("cannot open " + file_.string() + ": " + std::strerror(errno), lastError_, log);
  int error = 0;
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
    error = errno ? errno : EIO;
  if (std::fclose(out) != 0 && error == 0) error = errno ? errno : EIO;
  if (error) return Fail("cannot write " + file_.string() + ": " + std::strerror(error), lastError_, log);

  lastError_.clear();
  return true;
}

void EventsFile::RotateIfFull(std::uintmax_t incomingBytes, engine::Log& log) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file_, ec);
  // A missing file, or an empty one that a single long line overfills, is simply written.
  if (ec || size == 0 || size + incomingBytes <= maxBytes_) return;
  std::filesystem::rename(file_, rotatedFile(), ec);
  // Not fatal: the line still goes to the full file rather than nowhere.
  if (ec) {
    Fail("cannot move " + file_.string() + " to " + rotatedFile().string() + ": " + ec.message(), lastRotateError_,
         log);
  } else {
    lastRotateError_.clear();
  }
}

bool EventsFile::Fail(const std::string& why, std::string& memo, engine::Log& log) {
  if (why != memo) log.Error("Analytics events file: " + why);
  memo = why;
  return false;
}

}  // namespace platform
