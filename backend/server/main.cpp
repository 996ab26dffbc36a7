// berrimax-server: the game back-end service over HTTP and JSON, so that many players share one
// leaderboard. See docs/backend.md for the routes.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <optional>
#include <thread>

#include "backend/operator/operator_commands.h"
#include "backend/operator/operator_server.h"
#include "backend/server/development_signing.h"
#include "backend/server/http_bridge.h"
#include "backend/server/http_front_end.h"
#include "backend/server/request_log.h"
#include "backend/server/server_options.h"
#include "backend/server/startup_checks.h"
#include "backend/server/web_files_http.h"
#include "backend/service.h"

namespace {

using namespace backend;
using namespace backend::server;

// Every method on every path goes to the service, so unknown routes and wrong methods get the
// service's own 404 and 405 answers; with --web, the browser game's page and files first, and
// with --dev the development signing routes.
HttpFrontEnd::Handler Route(Service& service, const WebFiles* web, const DevelopmentSigning* signing) {
  return [&service, web, signing](const HttpRequest& request) {
    if (web) {
      if (auto page = ServeWebFile(*web, request)) return std::move(*page);
    }
    Request asked = ToServiceRequest(request);
    if (signing) {
      if (auto signed_ = signing->Answer(asked)) return WriteAnswer(*signed_);
    }
    return WriteAnswer(service.Handle(asked));
  };
}

// Waits for SIGTERM or SIGINT on a thread of its own (both are blocked everywhere else), then
// stops the front end: Run() returns once the requests already read are answered.
std::thread StopOnSignal(HttpFrontEnd& http, const sigset_t& signals, RequestLog& log) {
  return std::thread([&http, signals, &log] {
    int received = 0;
    sigwait(&signals, &received);
    log.Note(std::string("stopping on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT"));
    http.Stop();
  });
}

// Each open connection is a descriptor: take the hard limit, so thousands of players (or slow
// clients) do not run the server out of them at the default soft limit of 1024.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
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
  if (auto refusal = StartupRefusal(config, options.development)) {
    std::fprintf(stderr, "berrimax-server: %s\n", refusal->c_str());
    return 2;
  }
  if (!options.webDir.empty()) {
    if (const std::string why = WebFiles::Check(options.webDir); !why.empty()) {
      std::fprintf(stderr, "berrimax-server: --web: %s\n", why.c_str());
      return 2;
    }
  }
  config.development = options.development;
  if (options.development) log.Note("development server (--dev): the development keys are trusted");
  if (config.signin.clientIds.empty() && config.signin.webClientId.empty()) {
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

  // After the signal mask, so that the operator address's threads leave SIGTERM to the stopper.
  auto operatorAddress = operator_console::StartOperatorAddress(
      **service, {options.operatorHost, options.operatorPort, options.operatorAnyHost, options.operatorListenGiven},
      options.configPath);
  if (!operatorAddress) {
    std::fprintf(stderr, "berrimax-server: operator address: %s\n", operatorAddress.error().message.c_str());
    return 1;
  }

  // The page carries no signing key: beside --dev the server signs for its stand-ins, which
  // the page offers only when both keys are there.
  std::optional<DevelopmentSigning> signing;
  if (options.development) signing.emplace(config);
  std::optional<WebFiles> web;
  if (!options.webDir.empty()) {
    const bool standIns = signing && signing->Complete();
    if (options.development && !standIns)
      log.Note(
          "--web: no signin.developmentSigningKeyFile or receipts.developmentSigningKeyFile, so the page "
          "offers no Google sign-in and sells no packs");
    web.emplace(options.webDir, standIns);
  }

  RaiseDescriptorLimit();
  FrontEndOptions frontEnd = options.http;
  frontEnd.workers = options.threads;
  HttpFrontEnd http(Route(**service, web ? &*web : nullptr, signing ? &*signing : nullptr), frontEnd, &log);
  std::string refused = http.Listen(options.host, options.port);
  if (!refused.empty()) {
    std::fprintf(stderr, "berrimax-server: %s\n", refused.c_str());
    return 1;
  }
  int port = http.Port();
  std::thread stopper = StopOnSignal(http, signals, log);
  log.Note("listening on " + options.host + ":" + std::to_string(port) + " with database " +
           DatabaseName(options.databasePath) +
           (options.redisUrl.empty() ? "" : " and rank index " + options.redisUrl));
  http.Run();
  stopper.join();
  operatorAddress->reset();
  service->reset();  // closes the database
  log.Note("stopped; database closed");
  return 0;
}

}  // namespace

#if defined(__SANITIZE_THREAD__)
// Under ThreadSanitizer: Debian's cpp-httplib (the client of the sign-in key-set fetch and of
// the store's purchase check) is built without it, so the sanitizer cannot see that library's
// own locking and reports races inside it that are none.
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
  if (!options->backupPath.empty()) return operator_console::RunBackup(options->databasePath, options->backupPath);
  if (!options->newOperator.empty())
    return operator_console::RunAddOperator(options->databasePath, options->newOperator);
  return Run(*options);
}
