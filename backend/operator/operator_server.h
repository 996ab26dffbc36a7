// The operator address of berrimax-server: a second listen address, loopback unless told
// otherwise and never the players', serving /metrics and the console under /console/. Its
// own HTTP server on its own thread, so the players' front end is untouched by it.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "backend/operator/operator_settings.h"
#include "backend/result.h"
#include "backend/service.h"

namespace httplib {
class Server;
}

namespace backend::operator_console {

class Console;

struct OperatorAddress {
  std::string host = "127.0.0.1";
  int port = 8751;          // 0 = any free port
  bool anyHost = false;     // a non-loopback host was allowed on purpose
  bool explicitly = false;  // given on the command line, so failing to listen stops the server
};

// Whether host is a loopback address (127.0.0.0/8, ::1 or localhost).
bool IsLoopback(const std::string& host);
// Why the operator address may not be used beside the players' one, or Ok.
Status CheckOperatorAddress(const OperatorAddress& address, const std::string& playersHost, int playersPort);

class OperatorServer {
 public:
  OperatorServer(Service& service, OperatorSettings settings);
  ~OperatorServer();  // stops serving before the service goes
  OperatorServer(const OperatorServer&) = delete;
  OperatorServer& operator=(const OperatorServer&) = delete;

  // Listens and serves on a thread of its own; the port (the chosen one for port 0).
  Result<int> Start(const std::string& host, int port);
  void Stop();

 private:
  Service& service_;
  OperatorSettings settings_;
  std::chrono::steady_clock::time_point started_;
  std::unique_ptr<httplib::Server> http_;
  std::unique_ptr<Console> console_;
  std::thread thread_;
};

// What berrimax-server's main calls: starts the operator address, or says in the log why not.
// A failure of an address given on the command line is an Error (the server must not start);
// the default address being taken is only logged, so a second server on one machine still
// serves its players.
Result<std::unique_ptr<OperatorServer>> StartOperatorAddress(Service& service, const OperatorAddress& address,
                                                             const std::string& configPath);

}  // namespace backend::operator_console
