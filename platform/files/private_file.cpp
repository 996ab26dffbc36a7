/*
 * Appends one line to a file that its owner alone may read and write, and flushes it to disk
 * before reporting success. The folder is made first, then the file is opened, restricted, written
 * and synced; the first step to fail ends the call with its message. The engine is told that saved
 * files changed only after a complete write.
 */
#include "platform/files/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/saved_files.h"

namespace platform {

namespace {

// Reads errno, so nothing that may change it can run between the failed call and this one. It
// returns false so that callers can return its result directly.
bool Fail(std::string* error, const std::string& what, const std::filesystem::path& file) {
  if (error) *error = what + " " + file.string() + ": " + std::strerror(errno);
  return false;
}

bool MakeFolder(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (!ec) return true;
  if (error) *error = "cannot create " + file.parent_path().string() + ": " + ec.message();
  return false;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal that came before any byte was written is no failure, so the same part is tried
    // again. A short write moves `done` on: if 60 of 100 bytes go out, the next pass sends the
    // last 40.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Opens with `flags`, writes, flushes and closes; the file ends up 0600 even when it existed.
bool WriteToDescriptor(const std::filesystem::path& file, int flags, const std::string& text, std::string* error) {
  const int fd = ::open(file.c_str(), flags | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(error, "cannot open", file);
  // The mode given to open counts only for a new file, so fchmod restricts an existing one too,
  // before any text goes in.
  const bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  // close may overwrite errno, which Fail still needs for its message.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok || Fail(error, "cannot write", file);
}

}  // namespace

bool AppendPrivateLine(const std::filesystem::path& file, const std::string& line, std::string* error) {
  if (!MakeFolder(file, error)) return false;
  if (!WriteToDescriptor(file, O_CREAT | O_APPEND, line + "\n", error)) return false;
  engine::SavedFilesChanged();
  return true;
}

}  // namespace platform
