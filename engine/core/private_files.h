#pragma once
// The data directory holds the player's wallet, answers and events: it is theirs alone. Every
// folder the game makes for it is 0700 and every file in it 0600, whatever the umask, and a
// file the game appends to is never reached through a symbolic link.

#include <filesystem>
#include <string>

namespace engine {

// Creates each missing folder of `dir` as 0700. "" when `dir` is a folder now, else the
// failure: "cannot create the directory PATH: reason".
std::string MakePrivateDirectories(const std::filesystem::path& dir);

// Opens `file` to append to, creating it 0600; a file that exists is made 0600 too. Refuses a
// symbolic link, and anything but a regular file, without waiting (a FIFO). The descriptor, or
// -1 with `error` set: "cannot open PATH: reason".
int OpenPrivateAppend(const std::filesystem::path& file, std::string* error);

}  // namespace engine
