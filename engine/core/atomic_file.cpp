#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/private_files.h"
#include "engine/core/saved_files.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// "<action> <path>: <reason>", with errno read before anything can change it.
std::string Failed(const char* action, const fs::path& path) {
  const int error = errno;
  return std::string(action) + " " + path.string() + ": " + std::strerror(error);
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes `text` to a new file `temp` (0600 whatever the umask) and fsyncs it. write(2) keeps
// no user-space buffer, so there is nothing to flush first. A failure removes the file.
std::string WriteTemp(const fs::path& temp, const std::string& text) {
  ::unlink(temp.c_str());  // O_EXCL below: never write through a stale file or a link
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Failed("cannot create", temp);
  std::string failure;
  if (::fchmod(fd, 0600) != 0 || !WriteAll(fd, text) || ::fsync(fd) != 0) failure = Failed("cannot write", temp);
  if (::close(fd) != 0 && failure.empty()) failure = Failed("cannot write", temp);
  if (!failure.empty()) ::unlink(temp.c_str());
  return failure;
}

// A rename is only durable once the directory holding the new name is on disk too.
std::string SyncDirectory(const fs::path& dir) {
  const fs::path path = dir.empty() ? fs::path(".") : dir;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failed("cannot open the directory", path);
  std::string failure;
  if (::fsync(fd) != 0) failure = Failed("cannot sync the directory", path);
  ::close(fd);
  return failure;
}

}  // namespace

std::string WriteFileAtomically(const fs::path& file, const std::string& text) {
  const fs::path dir = file.parent_path();
  const fs::path temp = fs::path(file) += ".tmp";
  std::string failure = MakePrivateDirectories(dir);
  if (failure.empty()) failure = WriteTemp(temp, text);
  if (failure.empty() && ::rename(temp.c_str(), file.c_str()) != 0) {
    failure = Failed("cannot rename", temp);
    ::unlink(temp.c_str());
  }
  if (failure.empty()) failure = SyncDirectory(dir);
  if (failure.empty()) SavedFilesChanged();
  return failure;
}

}  // namespace engine
