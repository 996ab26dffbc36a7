// Speed of the game back-end at 10^5 and 10^6 ranked accounts: a top-20 page, the own rank and
// a score update, against the embedded service and over loopback HTTP to berrimax-server with
// 50 concurrent clients. At the end it prints, for each size and transport, the own rank's
// time against the top-20 page's, so one run shows how the own rank grows with N.
//
// Each size's database is seeded once per run, directly through the storage in one
// transaction, in a temporary directory that is removed at the end.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <random>

#include "backend/crypto.h"
#include "backend/service.h"
#include "benchmarks/fastest_run_reporter.h"
#include "support/server_process.h"

namespace {

const std::string kRankId = "1933feb3-037c-4bdd-a2a6-b3abcf8d9e03";
constexpr int kTopScore = 10'000'000;  // seeded scores are uniform in [0, kTopScore)
constexpr int kHttpClients = 50;
constexpr int kHttpRequestsPerClient = 20;  // bounds each HTTP benchmark to 1000 requests

// --- set-up: one seeded database per size, with a signed-in player ranked in the middle ---

struct World {
  std::filesystem::path directory;
  std::unique_ptr<backend::Service> service;
  std::string access;         // a player whose score is the median
  std::string updaterAccess;  // a player whose score each update raises
  std::string updaterRow;
  std::atomic<int> nextScore{kTopScore / 4};
  std::unique_ptr<test_support::ServerProcess> server;  // started on first HTTP use
  std::once_flag serverStarted;

  ~World() {
    server.reset();   // stops berrimax-server
    service.reset();  // closes the database
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

backend::Response Call(backend::Service& service, const std::string& method, const std::string& path,
                       const nlohmann::json& body, const std::string& access,
                       std::map<std::string, std::string> query = {}) {
  return service.Handle({method, path, std::move(query), access.empty() ? "" : "Bearer " + access,
                         body.is_null() ? "" : body.dump(), "benchmark"});
}

// Logs in a new guest, gives it a Leaderboard row with score and enters the score in the rank.
// Its later posts go through the route: each raises the best by one, well within reach.
std::pair<std::string, std::string> RankedGuest(backend::Service& service, int score) {
  auto login =
      nlohmann::json::parse(Call(service, "POST", "/v1/auth/guest", {{"guestId", backend::RandomHex(16)}}, "").body);
  std::string access = login["accessToken"];
  auto row = nlohmann::json::parse(
      Call(service, "POST", "/v1/tables/Leaderboard/rows", {{"columns", {{"rich", score}}}}, access).body);
  std::string rowInDate = row["inDate"];
  // Straight into the store, as the seeded accounts were: the route would refuse a new account's
  // jump to the middle of the board (no play could reach it that fast).
  service.Storage().RaiseRankScore(kRankId, "Leaderboard", rowInDate, login["inDate"].get<std::string>(), "rich", score,
                                   backend::SystemClock().Now());
  return {access, rowInDate};
}

backend::ServiceConfig Config() {
  backend::ServiceConfig config;
  config.rankTableId = kRankId;
  return config;
}

std::mutex worldsMutex;
std::map<size_t, std::unique_ptr<World>> worlds;  // by number of seeded accounts

World& WorldOf(size_t accounts) {
  std::lock_guard lock(worldsMutex);
  auto& world = worlds[accounts];
  if (world) return *world;
  world = std::make_unique<World>();
  std::random_device random;
  world->directory = std::filesystem::temp_directory_path() / ("berrimax-bench-" + std::to_string(random()));
  std::filesystem::create_directories(world->directory);
  auto service = backend::Service::OpenSqlite((world->directory / "bench.db").string(), Config());
  if (!service) std::abort();
  world->service = std::move(*service);
  std::mt19937 scores(42);
  auto started = std::chrono::steady_clock::now();
  auto seeded = world->service->Storage().SeedAccounts(
      kRankId, accounts,
      [&](size_t i) {
        char name[32];
        std::snprintf(name, sizeof name, "player%07zu", i);
        std::string inDate = "2026-01-01T00:00:00.000000Z-" + std::to_string(i);
        return backend::storage::SeedAccount{inDate, name, name, inDate + "-row",
                                             static_cast<std::int32_t>(scores() % kTopScore)};
      },
      backend::SystemClock().Now());
  if (!seeded) std::abort();
  std::fprintf(stderr, "seeded %zu accounts in %.1f s\n", accounts,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  world->access = RankedGuest(*world->service, kTopScore / 2).first;
  std::tie(world->updaterAccess, world->updaterRow) = RankedGuest(*world->service, kTopScore / 4);
  return *world;
}

// --- update: what each benchmark measures ---

backend::Request Top20(World& world) {
  return {"GET", "/v1/ranks/" + kRankId, {{"limit", "20"}}, "Bearer " + world.access, "", "benchmark"};
}
backend::Request OwnRank(World& world) {
  return {"GET", "/v1/ranks/" + kRankId + "/me", {}, "Bearer " + world.access, "", "benchmark"};
}
backend::Request ScoreUpdate(World& world) {
  nlohmann::json body = {
      {"table", "Leaderboard"}, {"rowInDate", world.updaterRow}, {"columns", {{"rich", ++world.nextScore}}}};
  return {"PUT", "/v1/ranks/" + kRankId + "/score", {}, "Bearer " + world.updaterAccess, body.dump(), "benchmark"};
}

using RequestMaker = backend::Request (*)(World&);

void Embedded(benchmark::State& state, RequestMaker make) {
  World& world = WorldOf(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    backend::Response response = world.service->Handle(make(world));
    if (response.status != 200) state.SkipWithError(response.body.c_str());
    benchmark::DoNotOptimize(response);
  }
}

void OverHttp(benchmark::State& state, RequestMaker make) {
  World& world = WorldOf(static_cast<size_t>(state.range(0)));
  std::call_once(world.serverStarted, [&] {
    test_support::ServerProcess::Options options;
    options.databasePath = (world.directory / "bench.db").string();
    options.extraArguments = {"--threads", std::to_string(kHttpClients + 14)};
    world.server = std::make_unique<test_support::ServerProcess>(options);
  });
  if (!world.server->Running()) {
    state.SkipWithError("berrimax-server did not start");
    for (auto _ : state) {
    }
    return;
  }
  httplib::Client client(world.server->Host(), world.server->Port());
  client.set_connection_timeout(5);
  client.set_read_timeout(30);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  for (auto _ : state) {
    backend::Request request = make(world);
    httplib::Headers headers = {{"Authorization", request.authorization}};
    std::string path = request.path;
    if (!request.query.empty()) path += "?limit=" + request.query.at("limit");
    auto result = request.method == "GET" ? client.Get(path.c_str(), headers)
                                          : client.Put(path.c_str(), headers, request.body, "application/json");
    if (!result || result->status != 200) {
      std::string why =
          result ? std::to_string(result->status) + " " + result->body : httplib::to_string(result.error());
      state.SkipWithError(("request failed: " + why).c_str());
      break;
    }
  }
}

void Arguments(benchmark::internal::Benchmark* b) {
  b->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}
void HttpArguments(benchmark::internal::Benchmark* b) {
  Arguments(b);
  b->Threads(kHttpClients)->Iterations(kHttpRequestsPerClient);
}

BENCHMARK_CAPTURE(Embedded, Top20Page, Top20)->Apply(Arguments);
BENCHMARK_CAPTURE(Embedded, OwnRank, OwnRank)->Apply(Arguments);
BENCHMARK_CAPTURE(Embedded, ScoreUpdate, ScoreUpdate)->Apply(Arguments);
BENCHMARK_CAPTURE(OverHttp, Top20Page, Top20)->Apply(HttpArguments);
BENCHMARK_CAPTURE(OverHttp, OwnRank, OwnRank)->Apply(HttpArguments);
BENCHMARK_CAPTURE(OverHttp, ScoreUpdate, ScoreUpdate)->Apply(HttpArguments);

// --- draw: the run's figures and the own rank against the top-20 page ---

// Over HTTP with 50 clients a request's time is the wall time divided by all requests, the
// inverse of the throughput.
void PrintRatios(const FastestRunReporter& reporter) {
  std::printf("\nOwn rank against the top-20 page, this run (fastest repetition):\n");
  for (const std::string transport : {"Embedded", "OverHttp"}) {
    for (const char* size : {"100000", "1000000"}) {
      const std::string suffix =
          std::string("/") + size + (transport == "OverHttp" ? "/iterations:20/real_time/threads:50" : "/real_time");
      const double top = reporter.Seconds(transport + "/Top20Page" + suffix);
      const double own = reporter.Seconds(transport + "/OwnRank" + suffix);
      if (top <= 0 || own <= 0) continue;
      std::printf("  %-9s N=%-8s top-20 %9.1f us  own rank %9.1f us  own/top-20 %7.1f\n", transport.c_str(), size,
                  top * 1e6, own * 1e6, own / top);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  worlds.clear();
  benchmark::Shutdown();
  return 0;
}
