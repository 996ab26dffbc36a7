/*
 * Supplies the service's time and converts it to UTC text and Unix seconds. The system clock
 * really sleeps, while the manual one holds a time behind a mutex and moves it in Advance. Both
 * text forms go through Format, which relies on Split for the calendar fields.
 */
#include "backend/clock.h"

#include <cstdio>
#include <thread>

namespace backend {

Time SystemClock::Now() const {
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

void SystemClock::SleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

ManualClock::ManualClock(Time start) : now_(start) {}

Time ManualClock::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

// Takes no lock here: Advance locks the mutex, which is not recursive.
void ManualClock::SleepFor(std::chrono::milliseconds duration) { Advance(duration); }

void ManualClock::Advance(std::chrono::microseconds step) {
  std::lock_guard lock(mutex_);
  now_ += step;
}

namespace {

// Date and time of day of a Time, with the microseconds of the second.
struct Parts {
  std::chrono::year_month_day date;
  std::chrono::hh_mm_ss<std::chrono::microseconds> time;
};

Parts Split(Time time) {
  // Floor, not a truncating cast, keeps the time of day non-negative before 1970: one microsecond
  // before the epoch is 1969-12-31 23:59:59.999999.
  auto day = std::chrono::floor<std::chrono::days>(time);
  return Parts{std::chrono::year_month_day(day), std::chrono::hh_mm_ss(time - day)};
}

// Milliseconds are cut, not rounded: a fraction of 999999 prints as .999 and never carries into
// the next second.
std::string Format(Time time, bool micros) {
  Parts p = Split(time);
  long long fraction = p.time.subseconds().count();
  char text[48];
  std::snprintf(
      text, sizeof text, micros ? "%04d-%02u-%02uT%02d:%02d:%02d.%06lldZ" : "%04d-%02u-%02uT%02d:%02d:%02d.%03lldZ",
      static_cast<int>(p.date.year()), static_cast<unsigned>(p.date.month()), static_cast<unsigned>(p.date.day()),
      static_cast<int>(p.time.hours().count()), static_cast<int>(p.time.minutes().count()),
      static_cast<int>(p.time.seconds().count()), micros ? fraction : fraction / 1000);
  return text;
}

}  // namespace

std::string FormatIsoMillis(Time time) { return Format(time, false); }
std::string FormatIsoMicros(Time time) { return Format(time, true); }

Time FromUnixSeconds(long long seconds) { return Time(std::chrono::seconds(seconds)); }

long long ToUnixSeconds(Time time) {
  // Drops the fraction towards zero, so 1.9 s gives 1.
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace backend
