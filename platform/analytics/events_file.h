#pragma once
// The events file: one line per event, appended as it happens, so a person or a script can
// follow what the game reported. When the next line would take the file past its size
// limit, the file is first moved to "<name>.1" (replacing the older one) and a new one is
// begun: at most two files, the newer one never much past the limit.
//
// When the full file cannot be moved aside, nothing more is appended (one error line) until it
// can: the file never grows without bound. The file is the player's own (0600, in a folder of
// 0700) and a symbolic link in its place is not followed.
//
// A write that fails is reported in the log, once until a write works again, and the game
// goes on; the event is lost.

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
class Log;
}

namespace platform {

class EventsFile {
 public:
  EventsFile(std::filesystem::path file, std::uintmax_t maxBytes);

  // Appends `line` and a newline; false (logged) when it could not be written.
  bool Append(const std::string& line, engine::Log& log);

  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path rotatedFile() const;

 private:
  // False (logged) when the file is full and cannot be moved aside.
  bool RotateIfFull(std::uintmax_t incomingBytes, engine::Log& log);
  // Logs `why` unless it is the failure `memo` already holds.
  static bool Fail(const std::string& why, std::string& memo, engine::Log& log);

  std::filesystem::path file_;
  std::uintmax_t maxBytes_;
  std::string lastError_;        // the write failure already in the log, until a write works
  std::string lastRotateError_;  // the same for moving a full file aside
};

}  // namespace platform
