// Health for a load balancer or an orchestrator: /healthz says the process answers, /readyz
// that the database and, when configured, Redis answer within a deadline.
#include "backend/service_core.h"

namespace backend {

namespace {
constexpr std::chrono::milliseconds kReadinessDeadline{2000};
}  // namespace

Result<nlohmann::json> ServiceCore::Health(const Call&) { return nlohmann::json{{"status", "ok"}}; }

Result<nlohmann::json> ServiceCore::Readiness(const Call&) {
  auto probes = readiness_.Run(kReadinessDeadline);
  if (!probes) return Unavailable("The database did not answer in time.");
  metrics_.Probed(*probes);
  nlohmann::json services = nlohmann::json::object();
  for (const storage::Probe& probe : *probes) {
    if (!probe.ok)
      return Unavailable(probe.name == "redis" ? "Redis does not answer." : "The database does not answer.");
    services[probe.name] = "ok";
  }
  return nlohmann::json{{"status", "ready"}, {"services", services}};
}

}  // namespace backend
