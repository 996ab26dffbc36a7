#pragma once
// rename(2) that never replaces an existing target, where the system has it.

namespace engine::compat {

// 0 on success; -1 with errno set otherwise: EEXIST when `to` exists, EINVAL when the system or
// its file system cannot rename without replacing (the caller then checks by hand).
int RenameNoReplace(const char* from, const char* to);

}  // namespace engine::compat
