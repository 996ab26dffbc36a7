/*
 * Appends lines to a size-limited file, opening and closing it for each one, so no descriptor is
 * held when the file is renamed. Append makes the folder, lets RotateIfFull move a full file
 * aside, then writes. Failures go through Fail, which remembers the last message so that a lasting
 * fault is logged once; writing and moving have a memo each.
 */
#include "platform/analytics/events_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/private_files.h"

namespace platform {

EventsFile::EventsFile(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

std::filesystem::path EventsFile::rotatedFile() const {
  auto rotated = file_;
  rotated += ".1";
  return rotated;
}

bool EventsFile::Append(const std::string& line, engine::Log& log) {
  if (std::string failure = engine::MakePrivateDirectories(file_.parent_path()); !failure.empty())
    return Fail(failure, lastError_, log);

  const std::string text = line + "\n";
  // The size passed on includes the newline, as that counts towards the limit too.
  if (!RotateIfFull(text.size(), log)) return false;

  std::string failure;
  const int fd = engine::OpenPrivateAppend(file_, &failure);
  if (fd < 0) return Fail(failure, lastError_, log);
  int error = 0;
  std::size_t done = 0;
  while (done < text.size() && error == 0) {
    // A write may take just part of the text, so the loop goes on from `done`; a call interrupted
    // by a signal is tried again.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      error = n < 0 ? errno : EIO;
    else
      done += static_cast<std::size_t>(n);
  }
  // Closing can report a write error late. An earlier error is kept, as it is nearer the cause.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error) return Fail("cannot write " + file_.string() + ": " + std::strerror(error), lastError_, log);

  lastError_.clear();
  return true;
}

bool EventsFile::RotateIfFull(std::uintmax_t incomingBytes, engine::Log& log) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file_, ec);
  // A missing file, or an empty one that a single long line overfills, is simply written.
  if (ec || size == 0 || size + incomingBytes <= maxBytes_) return true;
  std::filesystem::rename(file_, rotatedFile(), ec);
  // The file must not grow past its limit: the event is lost rather than the disk filled.
  if (ec)
    return Fail("cannot move the full " + file_.string() + " to " + rotatedFile().string() + " (" + ec.message() +
                    "); events are not written until it can be moved",
                lastRotateError_, log);
  lastRotateError_.clear();
  return true;
}

bool EventsFile::Fail(const std::string& why, std::string& memo, engine::Log& log) {
  // The memo holds just the latest message, so two failures that alternate are logged each time.
  if (why != memo) log.Error("Analytics events file: " + why);
  memo = why;
  return false;
}

}  // namespace platform
