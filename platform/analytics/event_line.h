#pragma once
// One event as one line of the events file: a JSON object, keys in this order:
//
//   {"time":"2025-05-01T09:30:12.345Z","runTime":3.517,"name":"SESSION_START",
//    "params":[{"name":"coin","kind":"int","value":1000}, ...]}
//
// time      wall-clock time in UTC, milliseconds
// runTime   seconds of real game time since the start (the engine clock: a headless run
//           gives the same numbers every time)
// params    in the order they were given; kind is "int", "double" or "string". A double that
//           JSON cannot hold is written as the text "nan", "inf" or "-inf".
// Text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes.

#include <chrono>
#include <string>
#include <vector>

#include "platform/analytics/analytics_service.h"

namespace platform {

// The line without its newline.
std::string FormatEventLine(std::chrono::system_clock::time_point time, double runTimeSeconds, const std::string& name,
                            const std::vector<AnalyticsParameter>& parameters);

// "2025-05-01T09:30:12.345Z".
std::string FormatUtcMilliseconds(std::chrono::system_clock::time_point time);

}  // namespace platform
