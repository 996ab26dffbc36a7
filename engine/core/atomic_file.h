#pragma once
// Writing a small file so that a crash at any moment leaves the old or the new complete file:
// a temporary file beside it ("<file>.tmp"), written, fsynced and renamed over it, then the
// directory fsynced. The file is readable by its owner only (0600, whatever the umask); a
// missing directory is created (0700). The temporary name is fixed, so one left behind by a
// crash is replaced by the next write. Two writers of the same file at once must take turns.
//
// Used by the preference store and by the services that keep identities and tokens.

#include <filesystem>
#include <string>

namespace engine {

// "" when written, else what failed ("cannot write /x/prefs.json.tmp: No space left on device").
std::string WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

}  // namespace engine
