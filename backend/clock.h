// The service's clock. Token expiry, in-dates, rank times and the added latency of the fault
// settings all read it, so tests step a ManualClock instead of waiting.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace backend {

// Microseconds since 1970-01-01 00:00:00 UTC.
using Time = std::chrono::sys_time<std::chrono::microseconds>;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Time Now() const = 0;
  // Waits, for the added latency of the fault settings; a manual clock only steps.
  virtual void SleepFor(std::chrono::milliseconds duration) = 0;
};

// The wall clock.
class SystemClock : public Clock {
 public:
  Time Now() const override;
  void SleepFor(std::chrono::milliseconds duration) override;
};

// A clock that moves only when told; thread-safe.
class ManualClock : public Clock {
 public:
  explicit ManualClock(Time start);
  Time Now() const override;
  void SleepFor(std::chrono::milliseconds duration) override;  // advances by the duration
  void Advance(std::chrono::microseconds step);

 private:
  mutable std::mutex mutex_;
  Time now_;
};

// "2026-12-24T21:05:00.000Z": UTC, milliseconds.
std::string FormatIsoMillis(Time time);
// "2026-12-24T21:05:00.123456Z": UTC, microseconds; sorts as text in time order.
std::string FormatIsoMicros(Time time);
// Whole seconds since 1970 as a Time.
Time FromUnixSeconds(long long seconds);
long long ToUnixSeconds(Time time);

}  // namespace backend
