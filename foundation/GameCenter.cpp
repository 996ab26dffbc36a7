/*
 * Estimates the server's present time, adding in 64 bits and narrowing to int at the end.
 */
#include "foundation/GameCenter.h"

#include <cstdint>

#include "engine/engine.h"

int GameCenter::RealtimeServerTimestamp() const {
  const auto elapsed = static_cast<std::int64_t>(engine::Current().clock().realtimeSinceStartup());  // truncated
  return static_cast<int>(serverTimeStamp.load() + elapsed);
}
