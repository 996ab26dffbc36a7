/*
 * Joins a rising time stamp, kept under the mutex, with random digits to make unique keys.
 */
#include "backend/in_date.h"

#include "backend/crypto.h"

namespace backend {

std::string InDateMaker::Next() {
  Time now = clock_.Now();
  {
    std::lock_guard lock(mutex_);
    // If the clock repeats or steps back, continue one microsecond after the last key.
    if (now <= last_) now = last_ + std::chrono::microseconds(1);
    last_ = now;
  }
  return FormatIsoMicros(now) + "-" + RandomHex(4);
}

}  // namespace backend
