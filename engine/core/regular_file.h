#pragma once
// Reading a file the game did not write itself (settings, the preference file, a script, a
// shipped text) without trusting what sits at its path: only a regular file is read, and only
// up to a size cap. A directory, a FIFO (whose open would wait for a writer for ever), a
// device (/dev/zero never ends) or a file over the cap is refused with a reason, so that the
// caller can say in one line what is wrong and go on.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct RegularFileRead {
  enum class Status { kOk, kMissing, kRefused };
  Status status = Status::kMissing;
  std::string text;   // the whole file, when kOk
  std::string error;  // what is wrong, to follow the path: "is a directory, not a regular file"
  bool ok() const { return status == Status::kOk; }
};

// A symbolic link is followed; what it leads to must be a regular file of at most `maxBytes`.
// kMissing when nothing is there (or a parent is not a directory).
RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace engine
