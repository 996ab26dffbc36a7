#pragma once
// Files of the player's own that other users of the machine must not read (sign-in accounts,
// shares): created with mode 0600 whatever the umask.
//
// WritePrivateFile replaces the whole file atomically: a temporary file beside it, flushed to
// disk, then renamed over it, so a crash leaves the old text or the new one. AppendPrivateLine
// adds one line at the end (a log that only grows). Both create the folder when needed and
// return false with `error` set when the disk refuses.

#include <filesystem>
#include <string>

namespace platform {

bool WritePrivateFile(const std::filesystem::path& file, const std::string& text, std::string* error);
bool AppendPrivateLine(const std::filesystem::path& file, const std::string& line, std::string* error);

}  // namespace platform
