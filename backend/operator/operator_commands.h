// The operators' one-off commands of berrimax-server, run instead of serving:
//   --backup FILE        a consistent copy of the SQLite database (database_backup.h)
//   --add-operator NAME  a console account; the password is read from standard input
// Each answers the process's exit status and prints its outcome.
#pragma once

#include <string>

namespace backend::operator_console {

int RunBackup(const std::string& database, const std::string& target);
int RunAddOperator(const std::string& database, const std::string& name);

// Operator names: 1 to 64 letters, digits, '.', '_' or '-'.
bool IsValidOperatorName(const std::string& name);
inline constexpr size_t kMinPasswordLength = 12;

}  // namespace backend::operator_console
