/*
 * Saves one rating answer by building a small JSON object, writing it to a temporary file and
 * renaming that over the old answer. Each step runs only if the one before succeeded, and a failed
 * write or rename removes the temporary file, so the earlier answer stays untouched.
 */
#include "platform/review/answer_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/private_files.h"
#include "engine/core/saved_files.h"
#include "platform/analytics/event_line.h"

namespace platform {

namespace {

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// Writes `text` to `file` and forces it to disk; the file is closed on every path.
bool WriteAndSync(const std::filesystem::path& file, const std::string& text, std::string* error) {
  // A new file every time, never written through a link left in its place; the player's own.
  ::unlink(file.c_str());
  // O_EXCL makes the open fail if something has taken the name again since the unlink.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(error, "cannot create " + file.string() + ": " + std::strerror(errno));
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure too, or the loop could spin forever.
    if (n <= 0) {
      // close may overwrite errno, so the cause is kept for the message.
      const int saved = errno;
      ::close(fd);
      return Fail(error, "cannot write " + file.string() + ": " + std::strerror(saved));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    return Fail(error, "cannot flush " + file.string() + ": " + std::strerror(saved));
  }
  if (::close(fd) != 0) return Fail(error, "cannot close " + file.string() + ": " + std::strerror(errno));
  return true;
}

// Makes the rename itself durable; best effort, the answer is already in place.
void SyncDirectory(const std::filesystem::path& dir) {
  // A bare file name such as "review.json" has an empty parent path, so the current directory is
  // opened instead.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool SaveReviewAnswer(const std::filesystem::path& file, const ReviewAnswer& answer, std::string* error) {
  nlohmann::ordered_json json;
  // Four stars give "rated" with "stars": 4; zero gives "not_now" and no stars key. The ordered
  // JSON type keeps the keys in the order they are added here.
  json["answer"] = answer.stars > 0 ? "rated" : "not_now";
  if (answer.stars > 0) json["stars"] = answer.stars;
  json["time"] = FormatUtcMilliseconds(std::chrono::system_clock::now());

  std::error_code ec;
  if (std::string failure = engine::MakePrivateDirectories(file.parent_path()); !failure.empty())
    return Fail(error, failure);

  auto temporary = file;
  temporary += ".tmp";
  if (!WriteAndSync(temporary, json.dump(2) + "\n", error)) {
    // `error` already holds the cause from WriteAndSync; the result of this removal is ignored.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    // The message is built first because the removal below reuses `ec` and would erase the reason.
    const std::string why = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return Fail(error, why);
  }
  SyncDirectory(file.parent_path());
  // Reached only once the new answer is in place; every failure returns earlier.
  engine::SavedFilesChanged();
  return true;
}

}  // namespace platform
