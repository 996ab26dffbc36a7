// The browser build has no Redis client: the embedded service's ranks come from its database.
#include "backend/storage/redis_rank_index.h"

namespace backend::storage {

std::unique_ptr<Storage> WithRedisRankIndex(std::unique_ptr<Storage> database, const std::string&, const std::string&) {
  return database;
}

}  // namespace backend::storage
