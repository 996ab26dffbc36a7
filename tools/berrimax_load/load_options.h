// The command line of berrimax-load. Every run is bounded: players, seconds and requests per
// player have ceilings, and only loopback servers are accepted.
#pragma once

#include <string>
#include <vector>

namespace berrimax_load {

struct Endpoint {
  std::string host;
  int port = 0;
};

struct LoadOptions {
  std::vector<Endpoint> servers;  // players are spread over them in turn
  int players = 50;
  int seconds = 10;
  int maxRequestsPerPlayer = 20000;
  std::string rankId = "1933feb3-037c-4bdd-a2a6-b3abcf8d9e03";
  std::string storeKey = "resources/dev-keys/store-dev-private.pem";
  std::string packageName = "com.vantrel.berrimax";
  std::string productId = "com.vantrel.berrimax.coin1";
  // What each spin sends: the game's requests; only a rank post (the score update rate); or
  // only the server's clock, the floor under any request (HTTP and the server, no storage).
  enum class Mix { Game, Scores, Time };
  Mix mix = Mix::Game;
  // Slow connections (with header floods and pipelining beside them) against the first server
  // while the players play; 0 = a quiet run.
  int hostileConnections = 0;
  bool help = false;
};

// The options, or an empty error text when they are fine; otherwise what is wrong.
std::string ParseLoadOptions(const std::vector<std::string>& arguments, LoadOptions& options);
std::string LoadUsage();

}  // namespace berrimax_load
