// The game back-end service: accounts, sessions, game-data rows, the rank table, receipts and
// server time, over a Storage and a Clock. Handle answers one request; both transports (the
// game's embedded one and berrimax-server) call it, so they are the same service.
#pragma once

#include <memory>
#include <mutex>

#include "backend/clock.h"
#include "backend/config.h"
#include "backend/metrics/service_metrics.h"
#include "backend/readiness_probe.h"
#include "backend/request.h"
#include "backend/result.h"
#include "backend/storage/postgres_storage.h"
#include "backend/storage/storage.h"

namespace backend {

class ServiceCore;

class Service {
 public:
  // receipts: null takes MakeReceiptValidator(config.receipts).
  Service(ServiceConfig config, std::unique_ptr<storage::Storage> storage, std::shared_ptr<Clock> clock,
          std::unique_ptr<ReceiptValidator> receipts = nullptr);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // A service over the SQLite file at path (made and migrated when needed), on the wall clock
  // unless a clock is given.
  static Result<std::unique_ptr<Service>> OpenSqlite(const std::string& path, ServiceConfig config,
                                                     std::shared_ptr<Clock> clock = nullptr);

  // A service over the database a --db value names: a PostgreSQL URL ("postgresql://...",
  // with at most postgresConnections open) or else a SQLite file; with a Redis URL, its rank
  // index in front (redis_rank_index.h).
  static Result<std::unique_ptr<Service>> OpenDatabase(
      const std::string& location, ServiceConfig config, std::shared_ptr<Clock> clock = nullptr,
      const std::string& redisUrl = "", size_t postgresConnections = storage::kDefaultPostgresConnections);

  // Answers one request; thread-safe, never throws.
  Response Handle(const Request& request);

  // Switches the test faults while the service runs.
  void SetFaults(const FaultSettings& faults);

  storage::Storage& Storage();
  // The figures of the requests answered so far, and the probe of the stores behind.
  metrics::ServiceMetrics& Metrics();
  ReadinessProbe& Probe();
  FaultSettings Faults();
  const ServiceConfig& Config() const;

 private:
  std::unique_ptr<ServiceCore> core_;
};

}  // namespace backend
