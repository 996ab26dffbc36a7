// The browser build has no PostgreSQL client: its embedded service keeps SQLite, and a
// PostgreSQL address gives a clear error instead of a link failure.
#include "backend/storage/postgres_storage.h"

namespace backend::storage {

bool IsPostgresUrl(const std::string& location) {
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

Result<std::unique_ptr<Storage>> OpenPostgresStorage(const std::string&, size_t) {
  return InternalError("this build has no PostgreSQL client");
}

const std::vector<Migration>& PostgresMigrations() {
  static const std::vector<Migration> none;
  return none;
}

}  // namespace backend::storage
