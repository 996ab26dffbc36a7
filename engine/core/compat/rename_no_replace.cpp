#include "engine/core/compat/rename_no_replace.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

namespace engine::compat {

int RenameNoReplace(const char* from, const char* to) {
#if defined(RENAME_NOREPLACE)
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
  // The browser's C library has no renameat2.
  (void)from, (void)to;
  errno = EINVAL;
  return -1;
#endif
}

}  // namespace engine::compat
