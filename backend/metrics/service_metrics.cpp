/*
 * Counts what the service answers and writes the totals as metric families. Request,
 * ReceiptRefused and Probed each pick a slot in arrays laid out in advance and bump its counter,
 * so no structure changes after the constructor. Write walks the same arrays and reads each
 * counter separately, so figures written while requests run may come from slightly different
 * moments.
 */
#include "backend/metrics/service_metrics.h"

#include "backend/error.h"
#include "backend/routes.h"

namespace backend::metrics {

namespace {

// Position is the link to receiptsRefused_: ReceiptRefused finds the slot by this order and Write
// labels it by the same order, so both must change together.
const char* const kRefusalCodes[] = {error_code::kInvalidReceipt, error_code::kReceiptAlreadyUsed, "other"};

}  // namespace

// Builds one entry per route in table order, then "no route" as the last; Request relies on both.
// The entries sit behind pointers because their atomic counters cannot be moved when the vector
// grows.
ServiceMetrics::ServiceMetrics() {
  for (const Route& route : Routes()) {
    routes_.push_back(std::make_unique<RouteFigures>());
    routes_.back()->name = route.name;
  }
  routes_.push_back(std::make_unique<RouteFigures>());
  routes_.back()->name = "no route";
}

size_t ServiceMetrics::StatusSlot(int status) {
  // The loop leaves out the last entry, the catch-all 0, so an unlisted status such as 418 falls
  // through to it.
  for (size_t i = 0; i + 1 < kStatuses.size(); ++i) {
    if (kStatuses[i] == status) return i;
  }
  return kStatuses.size() - 1;
}

void ServiceMetrics::Request(const Route* route, int status, double seconds) {
  // The index is the route's distance from the start of the table, so route must point into
  // Routes() itself and not at a copy.
  size_t index = route ? static_cast<size_t>(route - Routes().data()) : routes_.size() - 1;
  if (index >= routes_.size()) index = routes_.size() - 1;
  routes_[index]->byStatus[StatusSlot(status)].Add();
  routes_[index]->latency.Observe(seconds);
  if (status == 429) rateLimitRefusals_.Add();
}

void ServiceMetrics::ReceiptRefused(const std::string& errorCode) {
  size_t slot = 2;
  for (size_t i = 0; i < 2; ++i) {
    if (errorCode == kRefusalCodes[i]) slot = i;
  }
  receiptsRefused_[slot].Add();
}

void ServiceMetrics::Probed(const std::vector<storage::Probe>& probes) {
  for (const storage::Probe& probe : probes) {
    // A probe with any other name counts as Redis. Failed probes also add their time to the
    // histogram.
    bool database = probe.name == "database";
    (database ? databaseProbe_ : redisProbe_).Observe(probe.seconds);
    if (!probe.ok) (database ? databaseProbeFailures_ : redisProbeFailures_).Add();
  }
}

void ServiceMetrics::Write(TextFormat& out) const {
  out.Family("berrimax_requests_total", "Requests answered, by route and HTTP status.", "counter");
  for (const auto& route : routes_) {
    for (size_t i = 0; i < kStatuses.size(); ++i) {
      std::uint64_t count = route->byStatus[i].Value();
      // A route and status pair appears only once it has been counted, which keeps the output free
      // of long rows of zeros.
      if (count == 0) continue;
      std::string status = kStatuses[i] == 0 ? "other" : std::to_string(kStatuses[i]);
      out.Sample("berrimax_requests_total", {{"route", route->name}, {"status", status}}, static_cast<double>(count));
    }
  }
  out.Family("berrimax_request_duration_seconds", "Time the service took to answer, by route.", "histogram");
  for (const auto& route : routes_) {
    HistogramSnapshot snapshot = route->latency.Snapshot();
    if (snapshot.count > 0) out.Histogram("berrimax_request_duration_seconds", {{"route", route->name}}, snapshot);
  }
  out.Family("berrimax_rate_limit_refusals_total", "Requests answered 429 because a limit was reached.", "counter");
  out.Sample("berrimax_rate_limit_refusals_total", {}, static_cast<double>(rateLimitRefusals_.Value()));
  out.Family("berrimax_receipts_credited_total", "Store receipts validated and credited.", "counter");
  out.Sample("berrimax_receipts_credited_total", {}, static_cast<double>(receiptsCredited_.Value()));
  out.Family("berrimax_receipts_refused_total", "Store receipts refused, by error code.", "counter");
  // Unlike the request counts, these samples are written even at zero.
  for (size_t i = 0; i < receiptsRefused_.size(); ++i) {
    out.Sample("berrimax_receipts_refused_total", {{"code", kRefusalCodes[i]}},
               static_cast<double>(receiptsRefused_[i].Value()));
  }
  out.Family("berrimax_database_round_trip_seconds", "Round trips of the database readiness probe.", "histogram");
  out.Histogram("berrimax_database_round_trip_seconds", {}, databaseProbe_.Snapshot());
  out.Family("berrimax_redis_round_trip_seconds", "Round trips of the Redis readiness probe.", "histogram");
  out.Histogram("berrimax_redis_round_trip_seconds", {}, redisProbe_.Snapshot());
  out.Family("berrimax_probe_failures_total", "Readiness probes that got no answer, by service.", "counter");
  out.Sample("berrimax_probe_failures_total", {{"service", "database"}},
             static_cast<double>(databaseProbeFailures_.Value()));
  out.Sample("berrimax_probe_failures_total", {{"service", "redis"}}, static_cast<double>(redisProbeFailures_.Value()));
}

}  // namespace backend::metrics
