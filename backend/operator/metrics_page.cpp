/*
 * Builds one metrics page per call, doing the work on the calling thread. It runs the service's
 * probe first and records the result, writes the service's stored figures, then appends gauges
 * read at that moment to the same text. An account or session count that cannot be read is left
 * out, and the rest of the page is still answered.
 */
#include "backend/operator/metrics_page.h"

#include <cmath>

#include "backend/clock.h"
#include "backend/metrics/text_format.h"
#include "backend/storage/operator_records.h"

namespace backend::operator_console {

namespace {
constexpr std::chrono::milliseconds kProbeDeadline{2000};
}  // namespace

std::string MetricsText(Service& service, std::chrono::steady_clock::time_point started) {
  auto probes = service.Probe().Run(kProbeDeadline);
  // Recorded before Write below, so the page already carries the probe it has just run.
  if (probes) service.Metrics().Probed(*probes);
  bool ready = probes.has_value();
  // A run without a result leaves ready false and loops over an empty list; otherwise one failed
  // probe is enough to make it false.
  for (const auto& probe : probes.value_or(std::vector<storage::Probe>{})) ready = ready && probe.ok;

  metrics::TextFormat out;
  service.Metrics().Write(out);
  std::chrono::duration<double> uptime = std::chrono::steady_clock::now() - started;
  out.Family("berrimax_uptime_seconds", "Seconds since the server started.", "gauge");
  // Rounded down to whole seconds: 12.9 is shown as 12.
  out.Sample("berrimax_uptime_seconds", {}, std::floor(uptime.count()));
  out.Family("berrimax_ready", "1 when the database (and Redis, when configured) answered the last probe.", "gauge");
  out.Sample("berrimax_ready", {}, ready ? 1 : 0);

  storage::OperatorRecords records(service.Storage().Sql());
  auto accounts = records.CountAccounts();
  auto sessions = records.CountLiveSessions(SystemClock().Now());
  // A failed count drops the whole family, so a reader can tell an unknown figure from a real 0.
  if (accounts) {
    out.Family("berrimax_accounts", "Player accounts in the database.", "gauge");
    out.Sample("berrimax_accounts", {}, static_cast<double>(*accounts));
  }
  if (sessions) {
    out.Family("berrimax_sessions", "Sign-in sessions whose refresh token has not expired.", "gauge");
    out.Sample("berrimax_sessions", {}, static_cast<double>(*sessions));
  }
  storage::ConnectionUse use = service.Storage().Connections();
  out.Family("berrimax_database_connections", "Database connections of this server: open, lent out, allowed.", "gauge");
  out.Sample("berrimax_database_connections", {{"state", "open"}}, static_cast<double>(use.open));
  out.Sample("berrimax_database_connections", {{"state", "in_use"}}, static_cast<double>(use.lent));
  out.Sample("berrimax_database_connections", {{"state", "max"}}, static_cast<double>(use.max));
  return out.Text();
}

}  // namespace backend::operator_console
