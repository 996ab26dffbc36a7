// The command line of berrimax-server.
#pragma once

#include <string>
#include <vector>

#include "backend/result.h"
#include "backend/server/front_end_options.h"
#include "backend/storage/postgres_storage.h"

namespace backend::server {

struct ServerOptions {
  std::string host = "127.0.0.1";  // loopback unless told otherwise
  int port = 8750;                 // 0 = any free port (printed at start)
  std::string databasePath = "berrimax-server.db";
  std::string configPath;  // empty = built-in defaults
  std::string redisUrl;    // the rank index in Redis; empty = the database alone
  int threads = 64;        // request workers
  int databaseConnections = static_cast<int>(storage::kDefaultPostgresConnections);  // PostgreSQL only
  bool development = false;  // --dev: trust the development keys every copy of the game carries
  std::string webDir;        // the browser game's page and files; empty = none
  bool help = false;
  FrontEndOptions http;  // the HTTP front end's limits; its workers are `threads`
  // The operator address (/metrics and the console): loopback unless operatorAnyHost.
  std::string operatorHost = "127.0.0.1";
  int operatorPort = 8751;
  bool operatorAnyHost = false;
  bool operatorListenGiven = false;
  std::string backupPath;   // --backup: copy the SQLite database there and exit
  std::string newOperator;  // --add-operator: make this console account and exit
};

// The options, or a 400 Error whose message says which argument is wrong.
Result<ServerOptions> ParseServerOptions(const std::vector<std::string>& arguments);
std::string ServerUsage();
// The database as the log names it: a PostgreSQL URL without its password or query (which may
// hold one), a file path as it is.
std::string DatabaseName(const std::string& location);

}  // namespace backend::server
