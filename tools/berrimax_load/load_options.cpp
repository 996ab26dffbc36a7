#include "load_options.h"

#include <charconv>
#include <optional>

namespace berrimax_load {

namespace {

constexpr int kMaxPlayers = 1000;
constexpr int kMaxSeconds = 600;
constexpr int kMaxRequests = 1'000'000;
constexpr int kMaxHostile = 5000;

// Accepts a whole decimal number within low..high and nothing else. "50x" fails because the parse
// stops before the end, " 50" and "+50" because from_chars skips neither blanks nor a plus sign,
// and a number too big for int through the error code.
std::optional<int> Number(const std::string& text, int low, int high) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// "127.0.0.1:8750" or "localhost:8750": a load test never leaves the machine.
std::optional<Endpoint> LoopbackEndpoint(const std::string& text) {
  // Splits at the last colon: "localhost:8750" gives the host "localhost" and the port 8750. With
  // no colon there is no port, and the text is refused.
  size_t colon = text.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string host = text.substr(0, colon);
  auto port = Number(text.substr(colon + 1), 1, 65535);
  if (!port || (host != "127.0.0.1" && host != "localhost")) return std::nullopt;
  // Both spellings end up as the numeric address, so "localhost" needs no name lookup later.
  return Endpoint{"127.0.0.1", *port};
}

}  // namespace

std::string LoadUsage() {
  return "Usage: berrimax-load --server 127.0.0.1:PORT [--server ...] [--players N] [--seconds S]\n"
         "                     [--requests R] [--rank-id ID] [--store-key PEM] [--package NAME] [--product ID]\n"
         "Simulated players over loopback with the game's request mix: a guest sign-in and a nickname, a\n"
         "row update per spin, rank posts, the top page, the own rank and store receipts (each sent twice).\n"
         "Prints throughput and p50/p99 latency, then checks that every acknowledged write is stored,\n"
         "that the ranks agree with the rows and that no receipt was credited twice.\n"
         "  --server HOST:PORT  a berrimax-server on loopback; players are spread over all given\n"
         "  --players N         simulated players, 1..1000 (default 50)\n"
         "  --seconds S         how long they play, 1..600 (default 10)\n"
         "  --requests R        at most R requests per player (default 20000)\n"
         "  --rank-id ID        the rank table (default the shipped config's)\n"
         "  --store-key PEM     the store's development signing key (default resources/dev-keys/...)\n"
         "  --package NAME, --product ID   what the receipts buy\n"
         "  --mix game|scores|time   the game's mix (default); rank posts only, for the score update\n"
         "                      rate; or only GET /v1/time, the cost of a bare request\n"
         "  --hostile N         beside the players: N slow connections from 127.0.0.2 on (40 an address),\n"
         "                      header floods and 200-deep pipelining, 0..5000 (default 0)\n";
}

std::string ParseLoadOptions(const std::vector<std::string>& arguments, LoadOptions& options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--help" || flag == "-h") {
      options.help = true;
      continue;
    }
    if (i + 1 >= arguments.size()) return flag + " needs a value.";
    const std::string& value = arguments[++i];
    if (flag == "--server") {
      auto endpoint = LoopbackEndpoint(value);
      if (!endpoint) return "--server takes 127.0.0.1:PORT or localhost:PORT (loopback only).";
      options.servers.push_back(*endpoint);
    } else if (flag == "--players" || flag == "--seconds" || flag == "--requests") {
      int high = flag == "--players" ? kMaxPlayers : flag == "--seconds" ? kMaxSeconds : kMaxRequests;
      auto number = Number(value, 1, high);
      if (!number) return flag + " takes a number from 1 to " + std::to_string(high) + ".";
      (flag == "--players"   ? options.players
       : flag == "--seconds" ? options.seconds
                             : options.maxRequestsPerPlayer) = *number;
    } else if (flag == "--hostile") {
      auto number = Number(value, 0, kMaxHostile);
      if (!number) return "--hostile takes a number from 0 to " + std::to_string(kMaxHostile) + ".";
      options.hostileConnections = *number;
    } else if (flag == "--mix") {
      if (value == "game") {
        options.mix = LoadOptions::Mix::Game;
      } else if (value == "scores") {
        options.mix = LoadOptions::Mix::Scores;
      } else if (value == "time") {
        options.mix = LoadOptions::Mix::Time;
      } else {
        return "--mix takes game, scores or time.";
      }
    } else if (flag == "--rank-id") {
      options.rankId = value;
    } else if (flag == "--store-key") {
      options.storeKey = value;
    } else if (flag == "--package") {
      options.packageName = value;
    } else if (flag == "--product") {
      options.productId = value;
    } else {
      return "Unknown argument: " + flag;
    }
  }
  if (options.servers.empty() && !options.help) return "Give at least one --server.";
  return "";
}

}  // namespace berrimax_load
