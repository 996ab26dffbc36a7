#pragma once
// How VantrelBackEnd keeps the cloud copy of the wallet current. The wallet columns changed
// since the row last acknowledged them wait here and go in one write, one write at a time,
// through the "user" table's ordered lane, so the row ends with the latest totals. A write
// that fails for a reason that passes (no answer, a timeout, a server error, maintenance, too
// many requests, a refused session) is tried again after 1 s, then twice as long each time up
// to a minute, until one is acknowledged; the waiting columns never go stale behind it.
//
// The row is found first (a read of the account's "user" rows): when the account has none,
// the first write inserts it, with the whole wallet when that was asked (EnsureRow).
// Quitting writes what waits and waits for it, at most a bounded time.
//
// Main thread only: the client's answers are handed to it through the dispatcher, and answers
// to a client that was replaced since (a new session) are dropped. Program-wide, like the rest
// of VantrelBackEnd's state.

#include <chrono>
#include <nlohmann/json.hpp>

namespace platform::backend {
class Answer;
}

class CloudRow {
 public:
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kLongestRetrySeconds = 60.0;

  static CloudRow& Instance();

  // New totals of some wallet columns ({"coin": 992}); written as soon as may be.
  void Change(const nlohmann::json& columns);
  // Makes sure the account has a row: inserts one with these columns when it has none;
  // otherwise only learns its key (the row's values are the account's, not this device's).
  void EnsureRow(const nlohmann::json& wholeWallet);
  // Once a frame: starts a write whose retry time has come.
  void Tick();
  // Writes what waits and waits at most `bound` for the answer (at quit).
  void Flush(std::chrono::milliseconds bound);
  // Forgets everything (a new client: another session, maybe another account).
  void Reset();

  // Columns not yet acknowledged by the row (in flight or waiting).
  nlohmann::json Unacknowledged() const;

 private:
  void Kick();
  void LearnRow();
  void Send(bool insert);
  void OnAnswer(int session, const platform::backend::Answer& answer, const nlohmann::json& sent, bool insert);
  void RetryLater();

  nlohmann::json waiting_ = nlohmann::json::object();   // latest totals not yet sent
  nlohmann::json inFlight_ = nlohmann::json::object();  // sent, not yet acknowledged
  nlohmann::json firstRow_ = nlohmann::json::object();  // what an insert starts the row with
  bool busy_ = false;                                   // a read or a write is on its way
  double retryAt_ = 0;                                  // unscaled seconds
  double backoff_ = kFirstRetrySeconds;
  int session_ = 0;  // counts Reset calls, so a late answer of an old client is dropped
};
