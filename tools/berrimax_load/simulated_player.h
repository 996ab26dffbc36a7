// One simulated player of berrimax-load: signs in as a guest, names itself, makes its rows,
// then spins until the deadline, sending what the game sends, and remembers what the server
// acknowledged so the checks can find it again.
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "load_options.h"

namespace berrimax_load {

// One request's answer: the status (0 = none) and the body.
struct Reply {
  int status = 0;
  nlohmann::json body;
};

class SimulatedPlayer {
 public:
  SimulatedPlayer(const LoadOptions& options, const Endpoint& server, int number);

  // The sign-in part of the mix; false when the player could not start.
  bool SignIn();
  // Spins until the deadline or the request cap.
  void Play(std::chrono::steady_clock::time_point deadline);
  // What disagrees with the acknowledged writes, each a line; asked of checker's server.
  std::vector<std::string> CheckStored(const Endpoint& checker) const;

  const std::vector<double>& LatenciesMs() const { return latenciesMs_; }
  long long Failures() const { return failures_; }
  long long ReceiptsCredited() const { return receiptsCredited_; }
  long long ReplaysRepeated() const { return replaysRepeated_; }
  // The player's own rank row, asked of a server.
  Reply OwnRank(const Endpoint& at) const;
  bool Ranked() const { return bestScoreAcknowledged_ > 0; }

 private:
  Reply Send(const std::string& method, const std::string& path, const nlohmann::json& body);
  Reply SendWith(httplib::Client& client, const std::string& method, const std::string& path,
                 const nlohmann::json& body) const;
  void Spin(int spin);
  void PostScore(int score);
  void BuyCoins();

  const LoadOptions& options_;
  int number_;
  httplib::Client client_;
  std::string access_, inDate_, userRow_, boardRow_;
  int requests_ = 0;
  // What the server acknowledged, and what was sent without an answer (a timeout may still
  // have been stored).
  int coinAcknowledged_ = 0, coinSent_ = 0;
  int bestScoreAcknowledged_ = 0, bestScoreSent_ = 0;
  std::map<std::string, int> receiptCredits_;    // order id -> credits answered (200)
  std::map<std::string, bool> receiptAnswered_;  // order id -> both submissions were answered
  std::vector<double> latenciesMs_;
  long long failures_ = 0;
  long long receiptsCredited_ = 0, replaysRepeated_ = 0;
};

}  // namespace berrimax_load
