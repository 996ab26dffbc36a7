/*
 * Builds the text of one event without touching a file or any shared state. FormatEventLine fills
 * a JSON object that keeps its keys in insertion order, taking the clock time from
 * FormatUtcMilliseconds and each parameter's value from ValueJson, then dumps it on a single line.
 */
#include "platform/analytics/event_line.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

nlohmann::ordered_json ValueJson(const AnalyticsParameter& parameter) {
  // Integers stay integers: passing them through a double would lose digits beyond 2^53.
  if (const auto* i = std::get_if<std::int64_t>(&parameter.value)) return *i;
  if (const auto* s = std::get_if<std::string>(&parameter.value)) return *s;
  const double d = std::get<double>(parameter.value);
  // The JSON library would write null for these. The kind still says "double", so a reader of the
  // file must expect text under that kind.
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  return d;
}

}  // namespace

std::string FormatUtcMilliseconds(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch());
  // Floor, not truncation, keeps the milliseconds in 0..999 before 1970 too: -1500 ms gives second
  // -2 and 500 ms.
  auto seconds = static_cast<std::time_t>(floor<std::chrono::seconds>(sinceEpoch).count());
  const auto millis = static_cast<int>(sinceEpoch.count() - static_cast<long long>(seconds) * 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return text;
}

std::string FormatEventLine(std::chrono::system_clock::time_point time, double runTimeSeconds, const std::string& name,
                            const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json line;
  line["time"] = FormatUtcMilliseconds(time);
  // Milliseconds are plenty, and a short number reads better than 3.5166666666.
  line["runTime"] = std::round(runTimeSeconds * 1000.0) / 1000.0;
  line["name"] = name;
  line["params"] = nlohmann::ordered_json::array();
  for (const auto& parameter : parameters)
    line["params"].push_back(
        {{"name", parameter.name}, {"kind", std::string(parameter.KindName())}, {"value", ValueJson(parameter)}});
  // Indent -1 means no line breaks, and a newline inside a text is escaped, so one event stays one
  // line. The default error handler would throw on invalid UTF-8.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace platform
