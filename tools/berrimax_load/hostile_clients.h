// Hostile clients beside the simulated players, to show that they do not slow the players down:
// slow connections that trickle a head a byte at a time from many loopback addresses, header
// floods, and connections that pipeline hundreds of requests at once. Loopback only, and they
// stop at the deadline.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "load_options.h"

namespace berrimax_load {

class HostileClients {
 public:
  // slowConnections are spread over 127.0.0.2, 127.0.0.3, ... at kSlowPerAddress each.
  HostileClients(const Endpoint& server, int slowConnections);
  ~HostileClients();

  void Start(std::chrono::steady_clock::time_point deadline);
  void Join();
  std::string Summary() const;

  static constexpr int kSlowPerAddress = 40;

 private:
  void TrickleSlowHeads(std::chrono::steady_clock::time_point deadline);
  void FloodHeaders(std::chrono::steady_clock::time_point deadline);
  void Pipeline(std::chrono::steady_clock::time_point deadline);

  Endpoint server_;
  int slowConnections_;
  std::vector<std::thread> threads_;
  std::atomic<long long> slowReopened_{0}, floods_{0}, floodsRefused_{0}, pipelined_{0}, pipelinedAnswered_{0};
};

}  // namespace berrimax_load
