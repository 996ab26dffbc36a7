#pragma once
// Files of the player's own that other users of the machine must not read (sign-in accounts,
// shares): created with mode 0600 whatever the umask.
//
// AppendPrivateLine adds one line at the end (a log that only grows), creating the folder
// when needed; false with `error` set when the disk refuses. Whole files are replaced with
// engine::WriteFileAtomically, which keeps them owner-only too.

#include <filesystem>
#include <string>

namespace platform {

bool AppendPrivateLine(const std::filesystem::path& file, const std::string& line, std::string* error);

}  // namespace platform
