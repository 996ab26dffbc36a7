/*
 * Turns the arguments into a ServerOptions, or into an Error for the first argument found wrong.
 * ParseServerOptions walks the list once from left to right, so a flag given twice keeps its last
 * value. The HTTP limits have a table of their own that both recognises a flag and stores its
 * value, while the other flags are matched by name in the loop. The operator address is checked
 * after the loop, once both addresses are settled.
 */
#include "backend/server/server_options.h"

#include <charconv>
#include <functional>
#include <optional>

#include "backend/operator/operator_server.h"
#include "backend/storage/redis_connection.h"

namespace backend::server {

namespace {

// The whole text must be one decimal number from low to high, both included. from_chars skips no
// blanks and takes no plus sign, so " 80" and "+80" fail; "80x" fails because end stops at the x,
// and a number too big for int comes back as an error.
std::optional<int> Number(const std::string& text, int low, int high) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// The HTTP front end's limits: true when flag is one of them, with an error when its value is bad.
bool ParseFrontEndFlag(const std::string& flag, const std::string& value, FrontEndOptions& http,
                       std::optional<Error>& error) {
  // One row per limit: a row is all it takes for a flag to be recognised, range-checked and
  // stored. The lambdas hold http by reference, and the table does not outlive this call.
  struct Setting {
    const char* flag;
    int low, high;
    std::function<void(int)> apply;
  };
  const Setting settings[] = {
      {"--max-head-bytes", 1024, 1024 * 1024, [&](int v) { http.limits.maxHeadBytes = static_cast<size_t>(v); }},
      {"--max-headers", 1, 10000, [&](int v) { http.limits.maxHeaders = static_cast<size_t>(v); }},
      {"--request-timeout", 1, 600, [&](int v) { http.requestDeadline = std::chrono::seconds(v); }},
      {"--idle-timeout", 1, 3600, [&](int v) { http.idleTimeout = std::chrono::seconds(v); }},
      {"--connections-per-peer", 1, 100000, [&](int v) { http.connectionsPerPeer = v; }},
      {"--max-connections", 1, 1000000, [&](int v) { http.maxConnections = v; }},
  };
  for (const Setting& setting : settings) {
    if (flag != setting.flag) continue;
    auto number = Number(value, setting.low, setting.high);
    if (!number) {
      error = BadParameter(flag + " takes a number from " + std::to_string(setting.low) + " to " +
                           std::to_string(setting.high) + ".");
    } else {
      setting.apply(*number);
    }
    // True means only that the flag was found. A bad value also ends here, with error set and http
    // unchanged, so the caller must look at error.
    return true;
  }
  return false;
}

// Asks the real parser with a throwaway FrontEndOptions, so the flag names stand in one table
// only. The value does not matter: "1024" is above the 600 that --request-timeout allows, which
// sets the ignored error, yet the answer is still true.
bool IsFrontEndFlag(const std::string& flag) {
  FrontEndOptions ignored;
  std::optional<Error> error;
  return ParseFrontEndFlag(flag, "1024", ignored, error);
}

}  // namespace

// The defaults in this text are typed out, not read from ServerOptions, so a default changed there
// must be changed here too.
std::string ServerUsage() {
  return "Usage: berrimax-server [--listen HOST:PORT] [--db FILE] [--config FILE] [--threads N]\n"
         "                      [--redis URL] [--db-connections N] [--dev] [--web DIR]\n"
         "                      [--operator-listen HOST:PORT] [--operator-listen-any-host] [HTTP limits]\n"
         "       berrimax-server --backup FILE [--db FILE] | --add-operator NAME [--db FILE|URL]\n"
         "The Berrimax game back-end over HTTP and JSON.\n"
         "  --listen HOST:PORT  address to serve (default 127.0.0.1:8750; port 0 picks a free one)\n"
         "  --db FILE|URL       SQLite database file, made when missing (default berrimax-server.db), or a\n"
         "                      PostgreSQL database: postgresql://user@host/dbname (several servers may share it)\n"
         "  --redis URL         the rank index in Redis (redis://HOST:PORT or unix:///PATH), in front of the\n"
         "                      database; rebuilt from it when lost (default: the database alone)\n"
         "  --config FILE       JSON settings: token lifetimes, rank table id, sign-in, receipts, faults\n"
         "  --threads N         request workers: requests answered at once (default 64)\n"
         "  --db-connections N  PostgreSQL connections this server keeps at most (default 32)\n"
         "  --dev               a development server: trust the development keys of resources/dev-keys,\n"
         "                      which every copy of the game carries (never for a server players reach)\n"
         "  --operator-listen HOST:PORT  the operators' address for /metrics and /console/ (default\n"
         "                      127.0.0.1:8751; loopback only unless --operator-listen-any-host)\n"
         "  --backup FILE       copy the SQLite database to FILE (made 0600) while a server runs, and exit\n"
         "  --add-operator NAME make a console account; its password is read from standard input\n"
         "  --web DIR           also serve the browser game from DIR (build-web/page, made by scripts/build-web.sh)\n"
         "                      at this address, so the game's back-end is this server\n"
         "HTTP limits (see docs/backend.md):\n"
         "  --max-head-bytes N  request line and headers at most N bytes, else 431 (default 32768)\n"
         "  --max-headers N     at most N request headers, else 431 (default 100)\n"
         "  --request-timeout S a request arrives whole within S seconds, else 408 (default 10)\n"
         "  --idle-timeout S    a kept-alive connection waits S seconds for its next request (default 5)\n"
         "  --connections-per-peer N  open connections from one address (default 64)\n"
         "  --max-connections N open connections in all (default 10000)\n"
         "  --help              this text\n"
         "SIGTERM or SIGINT stops accepting, finishes the requests in flight and closes the database.\n";
}

std::string DatabaseName(const std::string& location) {
  size_t scheme = location.find("://");
  // Both tests are needed: a file called postgres.db starts the same way but has no "://", and is
  // returned as it is.
  if (location.rfind("postgres", 0) != 0 || scheme == std::string::npos) return location;
  std::string rest = location.substr(scheme + 3);
  // The query goes first, so that an '@' inside it is not taken for the end of the user part
  // below.
  rest = rest.substr(0, rest.find('?'));
  // The last '@' ends the user part, as a password may hold one: "ann:p@ss@db/game" splits into
  // "ann:p@ss" and "@db/game", and becomes "ann@db/game". Without a ':' the user is kept whole.
  size_t at = rest.rfind('@');
  if (at != std::string::npos) {
    std::string user = rest.substr(0, at);
    rest = user.substr(0, user.find(':')) + rest.substr(at);
  }
  return location.substr(0, scheme + 3) + rest;
}

Result<ServerOptions> ParseServerOptions(const std::vector<std::string>& arguments) {
  ServerOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--help" || flag == "-h") {
      // Parsing goes on after this, so a wrong argument later in the line is still reported as an
      // error.
      options.help = true;
      continue;
    }
    if (flag == "--dev") {
      options.development = true;
      continue;
    }
    // Must come before the list of names below, which does not hold the HTTP limits and would
    // refuse them as unknown.
    if (IsFrontEndFlag(flag)) {
      if (i + 1 >= arguments.size()) return BadParameter(flag + " needs a value.");
      std::optional<Error> error;
      ParseFrontEndFlag(flag, arguments[++i], options.http, error);
      if (error) return *error;
      continue;
    }
    if (flag == "--operator-listen-any-host") {
      options.operatorAnyHost = true;
      continue;
    }
    // The flags that take a value. Each one here needs its own branch below, because the last
    // branch takes whatever is left for --threads.
    if (flag != "--listen" && flag != "--db" && flag != "--config" && flag != "--threads" && flag != "--redis" &&
        flag != "--db-connections" && flag != "--operator-listen" && flag != "--backup" && flag != "--add-operator" &&
        flag != "--web") {
      return BadParameter("Unknown argument: " + flag);
    }
    if (i + 1 >= arguments.size()) return BadParameter(flag + " needs a value.");
    const std::string& value = arguments[++i];
    if (flag == "--listen" || flag == "--operator-listen") {
      // The last colon parts host from port, so an IPv6 host keeps its own: "[::1]:8750" gives
      // "[::1]" and 8750.
      size_t colon = value.rfind(':');
      std::optional<int> port;
      if (colon != std::string::npos) port = Number(value.substr(colon + 1), 0, 65535);
      // port is empty when there was no colon or no number from 0 to 65535 after it; colon == 0 is
      // an empty host, as in ":8750".
      if (!port || colon == 0) return BadParameter(flag + " takes HOST:PORT, for example 127.0.0.1:8750.");
      bool players = flag == "--listen";
      (players ? options.host : options.operatorHost) = value.substr(0, colon);
      (players ? options.port : options.operatorPort) = *port;
      // Kept apart from the address itself, since typing the default address would otherwise look
      // the same as leaving the flag out.
      if (!players) options.operatorListenGiven = true;
    } else if (flag == "--backup") {
      options.backupPath = value;
    } else if (flag == "--add-operator") {
      options.newOperator = value;
    } else if (flag == "--db") {
      options.databasePath = value;
    } else if (flag == "--redis") {
      if (!storage::RedisPool::IsValidUrl(value)) {
        return BadParameter("--redis takes redis://HOST:PORT or unix:///PATH/TO/SOCKET.");
      }
      options.redisUrl = value;
    } else if (flag == "--web") {
      options.webDir = value;
    } else if (flag == "--config") {
      options.configPath = value;
    } else if (flag == "--db-connections") {
      auto connections = Number(value, 1, 1000);
      if (!connections) return BadParameter("--db-connections takes a number from 1 to 1000.");
      options.databaseConnections = *connections;
    } else {
      auto threads = Number(value, 1, 1024);
      if (!threads) return BadParameter("--threads takes a number from 1 to 1024.");
      options.threads = *threads;
    }
  }
  // Waits for the end of the loop because --listen, --operator-listen and
  // --operator-listen-any-host may come in any order. It also runs on the defaults when none of
  // them was given.
  auto operatorAddress = operator_console::CheckOperatorAddress(
      {options.operatorHost, options.operatorPort, options.operatorAnyHost, options.operatorListenGiven}, options.host,
      options.port);
  if (!operatorAddress) return operatorAddress.error();
  return options;
}

}  // namespace backend::server
