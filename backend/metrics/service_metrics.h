// The figures of one running service: requests by route and status with their latencies,
// rate-limit refusals, receipts credited and refused, and the round trips of the readiness
// probes. Counted lock-free on the request threads; written out when /metrics is read.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "backend/metrics/counter.h"
#include "backend/metrics/histogram.h"
#include "backend/metrics/text_format.h"
#include "backend/storage/storage.h"

namespace backend {
struct Route;
}

namespace backend::metrics {

class ServiceMetrics {
 public:
  ServiceMetrics();

  // One answered request; route is null when no route matched the path.
  void Request(const Route* route, int status, double seconds);
  void ReceiptCredited() { receiptsCredited_.Add(); }
  void ReceiptRefused(const std::string& errorCode);
  void Probed(const std::vector<storage::Probe>& probes);

  void Write(TextFormat& out) const;

 private:
  // The statuses the service answers, each with a counter; anything else counts as "other".
  static constexpr std::array<int, 14> kStatuses = {200, 400, 401, 403, 404, 405, 409, 413, 429, 500, 501, 503, 504, 0};
  struct RouteFigures {
    std::string name;
    std::array<Counter, kStatuses.size()> byStatus;
    Histogram latency;
  };
  static size_t StatusSlot(int status);

  std::vector<std::unique_ptr<RouteFigures>> routes_;  // Routes() in order, then the unmatched
  Counter rateLimitRefusals_;
  Counter receiptsCredited_;
  std::array<Counter, 3> receiptsRefused_;  // InvalidReceipt, ReceiptAlreadyUsed, any other code
  Histogram databaseProbe_;
  Histogram redisProbe_;
  Counter databaseProbeFailures_;
  Counter redisProbeFailures_;
};

}  // namespace backend::metrics
