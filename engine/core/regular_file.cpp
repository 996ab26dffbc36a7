#include "engine/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

RegularFileRead Refused(std::string error) {
  RegularFileRead read;
  read.status = RegularFileRead::Status::kRefused;
  read.error = std::move(error);
  return read;
}

std::string CannotRead(int error) { return std::string("cannot be read: ") + std::strerror(error); }

// What a path holds when it is not a regular file, in a player's words.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

}  // namespace

RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait until someone writes to it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return Refused(CannotRead(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return Refused(CannotRead(error));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Refused(std::string("is ") + KindOf(info.st_mode) + ", not a regular file");
  }
  const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return Refused(tooLarge);
  }
  RegularFileRead read;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Refused(CannotRead(error));
    }
    read.text.append(buffer, static_cast<std::size_t>(n));
    // The file may grow while it is read: the cap holds whatever fstat said.
    if (read.text.size() > maxBytes) {
      ::close(fd);
      return Refused(tooLarge);
    }
  }
  ::close(fd);
  read.status = RegularFileRead::Status::kOk;
  return read;
}

}  // namespace engine
