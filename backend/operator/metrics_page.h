// GET /metrics on the operator address: the service's own figures, then the gauges read when
// the page is asked for (uptime, readiness, accounts, live sessions, database connections).
#pragma once

#include <chrono>
#include <string>

#include "backend/service.h"

namespace backend::operator_console {

std::string MetricsText(Service& service, std::chrono::steady_clock::time_point started);

}  // namespace backend::operator_console
