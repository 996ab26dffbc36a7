/*
 * Decides whether an operator address is acceptable and runs the HTTP server behind it. Start
 * builds the server and the console, registers the routes and binds on the calling thread, then
 * leaves the accept loop to thread_; Stop ends that loop and joins it. StartOperatorAddress loads
 * the settings first and turns a failed bind into either an error or an empty pointer. It does not
 * call CheckOperatorAddress itself, so that check belongs before it.
 */
#include "backend/operator/operator_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/socket.h>

#include <cstdio>

#include "backend/metrics/text_format.h"
#include "backend/operator/console.h"
#include "backend/operator/metrics_page.h"

namespace backend::operator_console {

bool IsLoopback(const std::string& host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  in_addr address{};
  if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
  return (ntohl(address.s_addr) >> 24) == 127;
}

Status CheckOperatorAddress(const OperatorAddress& address, const std::string& playersHost, int playersPort) {
  if (!IsLoopback(address.host) && !address.anyHost) {
    return BadParameter(
        "--operator-listen takes a loopback address unless --operator-listen-any-host is given: "
        "the console and the figures are for operators, not for the network.");
  }
  // Port 0 lets the system pick a free port, so it cannot clash with the players' port.
  bool samePort = address.port != 0 && address.port == playersPort;
  bool overlapping = address.host == playersHost || address.host == "0.0.0.0" || playersHost == "0.0.0.0";
  if (samePort && overlapping) return BadParameter("--operator-listen must differ from the players' --listen address.");
  return Ok();
}

OperatorServer::OperatorServer(Service& service, OperatorSettings settings)
    : service_(service), settings_(std::move(settings)), started_(std::chrono::steady_clock::now()) {}

// The thread uses this object's members, and destroying a std::thread that is still joinable ends
// the process, so it is joined first.
OperatorServer::~OperatorServer() { Stop(); }

Result<int> OperatorServer::Start(const std::string& host, int port) {
  http_ = std::make_unique<httplib::Server>();
  console_ = std::make_unique<Console>(service_, settings_, started_);
  http_->new_task_queue = [] { return new httplib::ThreadPool(4); };
  // Request bodies are limited to 65536 bytes.
  http_->set_payload_max_length(64 * 1024);
  // The library's default adds SO_REUSEPORT, with which a second server would share the port
  // silently; the operator address is this process's alone.
  http_->set_socket_options([](socket_t socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  http_->Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    response.set_content(MetricsText(service_, started_), metrics::kTextFormatContentType);
  });
  console_->Register(*http_);
  // Both ways of binding are reduced to one number: the port in use, or a value of 0 or less for
  // failure. Binding before the thread starts lets the caller receive that failure.
  int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) return Unavailable("cannot listen on " + host + ":" + std::to_string(port));
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  return bound;
}

void OperatorServer::Stop() {
  // Covers a Start that never ran or failed to bind as well as a second Stop, which the destructor
  // causes after an explicit one.
  if (!thread_.joinable()) return;
  http_->stop();
  thread_.join();
}

Result<std::unique_ptr<OperatorServer>> StartOperatorAddress(Service& service, const OperatorAddress& address,
                                                             const std::string& configPath) {
  auto settings = LoadOperatorSettings(configPath);
  // A bad config is an error even for the default address; only a failed bind is forgiven below.
  if (!settings) return settings.error();
  auto server = std::make_unique<OperatorServer>(service, *settings);
  auto port = server->Start(address.host, address.port);
  if (!port) {
    if (address.explicitly) return port.error();
    std::printf(
        "berrimax-server: the operator address %s:%d is taken: no /metrics or console (give "
        "--operator-listen)\n",
        address.host.c_str(), address.port);
    std::fflush(stdout);
    // This is a successful result holding a null pointer, so callers must test the pointer as well
    // as the result.
    return std::unique_ptr<OperatorServer>();
  }
  std::printf("berrimax-server: operator address on %s:%d (/metrics, /console/)\n", address.host.c_str(), *port);
  std::fflush(stdout);
  return server;
}

}  // namespace backend::operator_console
