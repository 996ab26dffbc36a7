// In-dates: the keys of accounts and rows. "2026-12-24T21:05:00.123456Z-1a2b3c4d": the time of
// making in microseconds, UTC, then 8 random hex digits, so they sort as text in the order they
// were made and two servers on one database do not collide.
#pragma once

#include <mutex>
#include <string>

#include "backend/clock.h"

namespace backend {

class InDateMaker {
 public:
  explicit InDateMaker(const Clock& clock) : clock_(clock) {}
  // A new in-date; strictly later than the previous one of this maker, even when the clock
  // stands still or steps back. Thread-safe.
  std::string Next();

 private:
  const Clock& clock_;
  std::mutex mutex_;
  Time last_{};
};

}  // namespace backend
