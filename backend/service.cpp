/*
 * Puts the exception guard and the request figures around ServiceCore, which does the actual work.
 * Handle times the core's answer and records it under the matched route; the accessors hand
 * straight through to the core.
 */
#include "backend/service.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "backend/service_core.h"
#include "backend/storage/sqlite_storage.h"

namespace backend {

Service::Service(ServiceConfig config, std::unique_ptr<storage::Storage> storage, std::shared_ptr<Clock> clock,
                 std::unique_ptr<ReceiptValidator> receipts)
    : core_(std::make_unique<ServiceCore>(std::move(config), std::move(storage), std::move(clock),
                                          std::move(receipts))) {}

// Defined here, where ServiceCore is complete: unique_ptr needs the full type to delete it, and
// the header only declares it.
Service::~Service() = default;

Result<std::unique_ptr<Service>> Service::OpenSqlite(const std::string& path, ServiceConfig config,
                                                     std::shared_ptr<Clock> clock) {
  auto storage = storage::OpenSqliteStorage(path);
  if (!storage) return storage.error();
  // A null clock passes through as it is; ServiceCore then takes a SystemClock.
  return std::make_unique<Service>(std::move(config), std::move(*storage), std::move(clock));
}

Response Service::Handle(const Request& request) {
  // The last guard: nothing thrown inside (out of memory, a library's surprise) reaches the
  // transport; it becomes a 500 answer like any other failure.
  auto start = std::chrono::steady_clock::now();
  try {
    // Stays null when a fault answers before routing or no route matches, and the metrics then get
    // a null route.
    const Route* route = nullptr;
    Response response = core_->Handle(request, &route);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    core_->Metrics().Request(route, response.status, took.count());
    return response;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "backend: unexpected failure: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "backend: unexpected failure\n");
  }
  // Reached only from the catch blocks: the details went to stderr, and the caller gets a general
  // message.
  return ErrorResponse(InternalError("The server had a problem. Please try again later."));
}

void Service::SetFaults(const FaultSettings& faults) { core_->SetFaults(faults); }

storage::Storage& Service::Storage() { return core_->Storage(); }
metrics::ServiceMetrics& Service::Metrics() { return core_->Metrics(); }
ReadinessProbe& Service::Probe() { return core_->Probe(); }
FaultSettings Service::Faults() { return core_->Faults(); }
const ServiceConfig& Service::Config() const { return core_->Config(); }

}  // namespace backend
