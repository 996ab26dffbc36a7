#include "backend/server/server_options.h"

#include <charconv>
#include <optional>

#include "backend/storage/redis_connection.h"

namespace backend::server {

namespace {

std::optional<int> Number(const std::string& text, int low, int high) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string ServerUsage() {
  return "Usage: berrimax-server [--listen HOST:PORT] [--db FILE] [--config FILE] [--threads N]\n"
         "                      [--redis URL] [--db-connections N] [--web DIR]\n"
         "The Berrimax game back-end over HTTP and JSON.\n"
         "  --listen HOST:PORT  address to serve (default 127.0.0.1:8750; port 0 picks a free one)\n"
         "  --db FILE|URL       SQLite database file, made when missing (default berrimax-server.db), or a\n"
         "                      PostgreSQL database: postgresql://user@host/dbname (several servers may share it)\n"
         "  --redis URL         the rank index in Redis (redis://HOST:PORT or unix:///PATH), in front of the\n"
         "                      database; rebuilt from it when lost (default: the database alone)\n"
         "  --config FILE       JSON settings: token lifetimes, rank table id, sign-in, receipts, faults\n"
         "  --threads N         request workers, one per open connection (default 64)\n"
         "  --db-connections N  PostgreSQL connections this server keeps at most (default 32)\n"
         "  --web DIR           also serve the browser game from DIR (scripts/build-web.sh makes it) at this\n"
         "                      address, so the game's back-end is this server\n"
         "  --help              this text\n"
         "SIGTERM or SIGINT stops accepting, finishes the requests in flight and closes the database.\n";
}

std::string DatabaseName(const std::string& location) {
  size_t scheme = location.find("://");
  if (location.rfind("postgres", 0) != 0 || scheme == std::string::npos) return location;
  std::string rest = location.substr(scheme + 3);
  rest = rest.substr(0, rest.find('?'));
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
      options.help = true;
      continue;
    }
    if (flag != "--listen" && flag != "--db" && flag != "--config" && flag != "--threads" && flag != "--redis" &&
        flag != "--db-connections" && flag != "--web") {
      return BadParameter("Unknown argument: " + flag);
    }
    if (i + 1 >= arguments.size()) return BadParameter(flag + " needs a value.");
    const std::string& value = arguments[++i];
    if (flag == "--listen") {
      size_t colon = value.rfind(':');
      std::optional<int> port;
      if (colon != std::string::npos) port = Number(value.substr(colon + 1), 0, 65535);
      if (!port || colon == 0) return BadParameter("--listen takes HOST:PORT, for example 127.0.0.1:8750.");
      options.host = value.substr(0, colon);
      options.port = *port;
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
  return options;
}

}  // namespace backend::server
