// berrimax-server --backup FILE: a consistent copy of the SQLite database while the server
// runs, through SQLite's online backup API from a process of its own. In write-ahead-log mode
// the copy reads one snapshot while the server goes on writing; the copy is checked and made
// readable by its owner only.
#pragma once

#include <string>

#include "backend/result.h"

namespace backend::operator_console {

// Copies the database at source into target, which must not exist yet.
Status BackupSqliteDatabase(const std::string& source, const std::string& target);

}  // namespace backend::operator_console
