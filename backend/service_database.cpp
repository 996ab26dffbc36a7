// Opening the service over a database named by the operator: PostgreSQL or SQLite, with a
// Redis rank index in front when asked. A file of its own so that a program opening only a
// SQLite file (the game's embedded back-end) links neither the PostgreSQL nor the Redis client.
#include "backend/service.h"
#include "backend/storage/postgres_storage.h"
#include "backend/storage/redis_rank_index.h"
#include "backend/storage/sqlite_storage.h"

namespace backend {

Result<std::unique_ptr<Service>> Service::OpenDatabase(const std::string& location, ServiceConfig config,
                                                       std::shared_ptr<Clock> clock, const std::string& redisUrl,
                                                       size_t postgresConnections) {
  auto storage = storage::IsPostgresUrl(location)
                     ? storage::OpenPostgresStorage(location, postgresConnections, config.storage.groupCommitWindow)
                     : storage::OpenSqliteStorage(location);
  if (!storage) return storage.error();
  std::unique_ptr<storage::Storage> store = std::move(*storage);
  if (!redisUrl.empty()) store = storage::WithRedisRankIndex(std::move(store), redisUrl);
  return std::make_unique<Service>(std::move(config), std::move(store), std::move(clock));
}

}  // namespace backend
