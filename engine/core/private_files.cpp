#include "engine/core/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string MakePrivateDirectories(const std::filesystem::path& dir) {
  std::error_code ec;
  if (dir.empty() || std::filesystem::is_directory(dir, ec)) return "";
  std::filesystem::path partial;
  for (const std::filesystem::path& part : dir) {
    partial /= part;
    // A folder there already is left alone: some file systems refuse even to try to make it
    // again (the browser's answers EINVAL for the root).
    if (std::filesystem::is_directory(partial, ec)) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      return "cannot create the directory " + partial.string() + ": " + std::strerror(errno);
  }
  if (!std::filesystem::is_directory(dir, ec))
    return "cannot create the directory " + dir.string() + ": not a directory";
  return "";
}

int OpenPrivateAppend(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot open " + file.string() + ": " + why;
    return -1;
  };
  // O_NOFOLLOW: a link in the file's place fails (ELOOP) instead of writing where it points.
  // O_NONBLOCK: a FIFO without a reader fails (ENXIO) instead of waiting.
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return fail(errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno));
  struct stat info {};
  std::string why;
  // Checked through the descriptor, so it is the very file opened. The mode given to open applies
  // only to a new file, hence fchmod.
  if (::fstat(fd, &info) != 0)
    why = std::strerror(errno);
  else if (!S_ISREG(info.st_mode))
    why = "not a regular file";
  else if (::fchmod(fd, 0600) != 0)
    why = std::strerror(errno);
  if (why.empty()) return fd;
  ::close(fd);
  return fail(why);
}

}  // namespace engine
