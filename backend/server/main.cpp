// berrimax-server: the game back-end service over HTTP and JSON, so that many players share one
// leaderboard. See docs/backend.md for the routes.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <optional>
#include <thread>

#include "backend/json_body.h"
#include "backend/server/http_bridge.h"
#include "backend/server/request_log.h"
#include "backend/server/server_options.h"
#include "backend/server/web_files_http.h"
#include "backend/service.h"

namespace {

using namespace backend;
using namespace backend::server;

// cpp-httplib listens with a backlog of 5, built into the library: a burst of players
// connecting at once would overflow it and see their connections stall or fail. Listening
// again on the bound socket widens the queue (Linux takes the new backlog).
class Server : public httplib::Server {
 public:
  void WidenBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};

// Serves every method on every path through the service, so unknown routes and wrong methods
// get the service's own 404 and 405 answers.
void Route(httplib::Server& http, Service& service, RequestLog& log, const WebFiles* web) {
  auto handle = [&service, &log, web](const httplib::Request& request, httplib::Response& response) {
    auto start = std::chrono::steady_clock::now();
    if (!web || !ServeWebFile(*web, request, response))  // the browser game's page, with --web
      WriteAnswer(service.Handle(ToServiceRequest(request)), response);
    log.Request(request.remote_addr, request.method, request.path, response.status,
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
  };
  http.Get(".*", handle).Post(".*", handle).Put(".*", handle).Delete(".*", handle).Patch(".*", handle);
  http.Options(".*", handle);
  // Answers the HTTP library gives itself (an unreadable request, a body over the cap) get the
  // service's error body too.
  http.set_error_handler([&log](const httplib::Request& request, httplib::Response& response) {
    Error error = response.status == 413 ? BadParameter("The request body is larger than 64 KiB.")
                                         : BadParameter("The request could not be read.");
    if (response.status == 413 || response.status == 400) WriteAnswer(ErrorResponse(error), response);
    log.Request(request.remote_addr, request.method, request.path, response.status, {});
  });
}

// Waits for SIGTERM or SIGINT on a thread of its own (both are blocked everywhere else), then
// stops the server: listen() returns once the requests in flight are answered.
std::thread StopOnSignal(httplib::Server& http, const sigset_t& signals, RequestLog& log) {
  return std::thread([&http, signals, &log] {
    int received = 0;
    sigwait(&signals, &received);
    log.Note(std::string("stopping on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT"));
    http.stop();
  });
}

int Run(const ServerOptions& options) {
  RequestLog log;
  ServiceConfig config;
  if (!options.configPath.empty()) {
    auto loaded = LoadServiceConfig(options.configPath);
    if (!loaded) {
      std::fprintf(stderr, "berrimax-server: %s\n", loaded.error().message.c_str());
      return 2;
    }
    config = *loaded;
  }
  if (config.signin.webClientId.empty() || config.signin.publicKeyFile.empty()) {
    log.Note("no sign-in settings: Google logins answer 503 (give --config with a signin section)");
  }
  auto service = Service::OpenDatabase(options.databasePath, config, nullptr, options.redisUrl,
                                       static_cast<size_t>(options.databaseConnections));
  if (!service) {
    std::fprintf(stderr, "berrimax-server: cannot open the database %s\n", DatabaseName(options.databasePath).c_str());
    return 1;
  }

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts, so all inherit it

  if (!options.webDir.empty()) {
    if (const std::string why = WebFiles::Check(options.webDir); !why.empty()) {
      std::fprintf(stderr, "berrimax-server: --web: %s\n", why.c_str());
      return 2;
    }
  }
  Server http;
  int threads = options.threads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  // A little over the cap, so the service itself answers bodies just over 64 KiB.
  http.set_payload_max_length(kMaxBodyBytes * 2);
  http.set_tcp_nodelay(true);  // small answers leave at once instead of waiting for an ACK
  http.set_keep_alive_timeout(2);
  http.set_keep_alive_max_count(100);  // connections rotate, so waiting clients get a worker
  std::optional<WebFiles> web;
  if (!options.webDir.empty()) web.emplace(options.webDir, /*development=*/false);
  Route(http, **service, log, web ? &*web : nullptr);

  int port = options.port;
  bool bound = port == 0 ? (port = http.bind_to_any_port(options.host)) > 0 : http.bind_to_port(options.host, port);
  if (!bound) {
    std::fprintf(stderr, "berrimax-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 1;
  }
  http.WidenBacklog(SOMAXCONN);
  std::thread stopper = StopOnSignal(http, signals, log);
  log.Note("listening on " + options.host + ":" + std::to_string(port) + " with database " +
           DatabaseName(options.databasePath) +
           (options.redisUrl.empty() ? "" : " and rank index " + options.redisUrl));
  http.listen_after_bind();
  stopper.join();
  service->reset();  // closes the database
  log.Note("stopped; database closed");
  return 0;
}

}  // namespace

#if defined(__SANITIZE_THREAD__)
// Under ThreadSanitizer: Debian's cpp-httplib is a library built without it, so the sanitizer
// cannot see that library's own synchronisation and reports races inside it that are none.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libcpp-httplib.so.0.11\nrace:libcpp-httplib.so.0.11\n";
}
#endif

int main(int argc, char** argv) {
  auto options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::fprintf(stderr, "berrimax-server: %s\n%s", options.error().message.c_str(), ServerUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(ServerUsage().c_str(), stdout);
    return 0;
  }
  return Run(*options);
}
