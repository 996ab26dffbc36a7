#pragma once
// The server's clock as received at login, and the server-based "now" derived from it (the
// daily limits of the free charges run on it).

#include <atomic>

#include "foundation/Singleton.h"

class GameCenter : public Vantrel::Singleton<GameCenter> {
 public:
  // Server time in Unix seconds; 0 until the login flow stores it. The back-end's answering
  // thread writes it, hence atomic.
  static inline std::atomic<int> serverTimeStamp = 0;

  // serverTimeStamp plus the whole seconds of real time since the application started.
  // Counting from start, not from when the stamp arrived, it runs ahead of the server by the
  // time the game had been running at login; before any login it is just the seconds since start.
  int RealtimeServerTimestamp() const;
};
