// The own rank at 10^6 ranked players with the rank index in Redis, against a top-20 page,
// in one run (the goal: at most 3x, so the own rank no longer grows with N); the own rank from
// PostgreSQL alone beside it. Needs BERRIMAX_TEST_POSTGRES and BERRIMAX_TEST_REDIS (as
// scripts/test-services.sh sets them, or benchmarks/scale_benchmark.sh); seeds a schema of its
// own, which it drops at the end.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "backend/crypto.h"
#include "backend/service.h"
#include "backend/storage/postgres_storage.h"
#include "backend/storage/redis_connection.h"
#include "backend/storage/redis_rank_index.h"
#include "benchmarks/fastest_run_reporter.h"

namespace {

// Times three in-process GET requests against one seeded board, through two services on the same
// PostgreSQL schema, of which only one has its storage wrapped with the Redis rank index. The
// first benchmark that runs builds the shared World: it creates the schema, seeds the players,
// signs in one more and polls until the index is ready. Later benchmarks reuse it, so none of that
// falls into a timed loop. After the runs, main prints the comparison and destroys the World,
// which removes its keys and schema.
const std::string kRankId = "1933feb3-037c-4bdd-a2a6-b3abcf8d9e03";
constexpr int kTopScore = 10'000'000;
// BERRIMAX_BENCH_PLAYERS sets another number, for the quick run that checks the program works.
const size_t kPlayers = [] {
  const char* players = std::getenv("BERRIMAX_BENCH_PLAYERS");
  // Unset, non-numeric, zero and negative values all end up at the default: "5000" gives 5000,
  // while "abc" parses as 0 and gives 1,000,000.
  const long long n = players ? std::atoll(players) : 0;
  return n > 0 ? static_cast<size_t>(n) : size_t{1'000'000};
}();

// Unset and empty read alike, and a null pointer never reaches the std::string constructor.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void RunSql(const std::string& url, const std::string& sql) {
  PGconn* connection = PQconnectdb(url.c_str());
  // An empty receiver keeps server notices, such as the list of objects a DROP ... CASCADE takes
  // along, out of the benchmark's output.
  PQsetNoticeReceiver(
      connection, [](void*, const PGresult*) {}, nullptr);
  PQclear(PQexec(connection, sql.c_str()));
  PQfinish(connection);
}

// Enters the service directly, with no HTTP in between. A null body is sent as an empty string,
// because dump() would turn it into the text "null"; an empty token likewise leaves out the
// "Bearer " prefix.
backend::Response Call(backend::Service& service, const std::string& method, const std::string& path,
                       const nlohmann::json& body, const std::string& access,
                       std::map<std::string, std::string> query = {}) {
  return service.Handle({method, path, std::move(query), access.empty() ? "" : "Bearer " + access,
                         body.is_null() ? "" : body.dump(), "benchmark"});
}

struct World {
  std::string schema = "bench_" + backend::RandomHex(6);
  std::string url;
  std::unique_ptr<backend::Service> indexed, plain;
  std::string access;  // a player in the middle of the board

  World() {
    const std::string base = Env("BERRIMAX_TEST_POSTGRES");
    RunSql(base, "CREATE SCHEMA " + schema);
    // %3D is an encoded "=", so each connection opened with this URL starts with search_path set
    // to the new schema and unqualified table names resolve there. A base that already has a query
    // is extended with "&".
    url = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
    backend::ServiceConfig config;
    config.rankTableId = kRankId;
    auto database = backend::storage::OpenPostgresStorage(url);
    auto alone = backend::storage::OpenPostgresStorage(url);
    if (!database || !alone) std::abort();
    // Redis has no schemas, so the random schema name goes in front of the keys instead. The
    // destructor and AwaitIndex spell out the same key names and must change together with this
    // prefix.
    const std::string prefix = schema + ":";
    indexed = std::make_unique<backend::Service>(
        config, backend::storage::WithRedisRankIndex(std::move(*database), Env("BERRIMAX_TEST_REDIS"), prefix),
        nullptr);
    plain = std::make_unique<backend::Service>(config, std::move(*alone), nullptr);
    // Seed comes first because AwaitIndex needs its access token, and the index has to be built
    // from the full board.
    Seed();
    AwaitIndex(prefix);
  }
  ~World() {
    // Members are destroyed only after this body has run, so without these resets both services
    // would still be alive while their keys and schema are removed.
    indexed.reset();
    plain.reset();
    backend::storage::RedisPool redis(Env("BERRIMAX_TEST_REDIS"));
    for (const char* part : {"set", "owners", "ready"})
      redis.Command({"DEL", schema + ":rank:" + kRankId + ":" + part});
    RunSql(Env("BERRIMAX_TEST_POSTGRES"), "DROP SCHEMA " + schema + " CASCADE");
  }

  void Seed() {
    // A fixed seed gives the same sequence of scores in every run, each from 0 to 9,999,999.
    std::mt19937 scores(42);
    auto started = std::chrono::steady_clock::now();
    auto seeded = indexed->Storage().SeedAccounts(
        kRankId, kPlayers,
        [&](size_t i) {
          char name[32];
          // Seven digits is a minimum width: 42 becomes "player0000042", and even a 20-digit index
          // fits the 32 bytes.
          std::snprintf(name, sizeof name, "player%07zu", i);
          std::string inDate = "2026-01-01T00:00:00.000000Z-" + std::to_string(i);
          return backend::storage::SeedAccount{inDate, name, name, inDate + "-row",
                                               static_cast<std::int32_t>(scores() % kTopScore)};
        },
        backend::SystemClock().Now());
    if (!seeded) std::abort();
    // Gives the query planner statistics on the freshly loaded rows, so that its plans don't
    // depend on when autovacuum gets to them.
    RunSql(url, "ANALYZE");
    std::fprintf(stderr, "seeded %zu players in %.1f s\n", kPlayers,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    auto login =
        nlohmann::json::parse(Call(*indexed, "POST", "/v1/auth/guest", {{"guestId", backend::RandomHex(16)}}, "").body);
    access = login["accessToken"];
    // The row starts at 0 because the raise below needs its inDate. At 5,000,000 of 10,000,000,
    // about half of the evenly spread players rank above this one.
    auto row = nlohmann::json::parse(
        Call(*indexed, "POST", "/v1/tables/Leaderboard/rows", {{"columns", {{"rich", 0}}}}, access).body);
    // Straight into the store, as the seeded players were: the route would refuse a new account's
    // jump to the middle of the board (no play could reach it that fast).
    indexed->Storage().RaiseRankScore(kRankId, "Leaderboard", row["inDate"].get<std::string>(),
                                      login["inDate"].get<std::string>(), "rich", kTopScore / 2,
                                      backend::SystemClock().Now());
  }

  // The first own rank finds the index not ready and starts its rebuild from the database.
  void AwaitIndex(const std::string& prefix) {
    auto started = std::chrono::steady_clock::now();
    backend::storage::RedisPool redis(Env("BERRIMAX_TEST_REDIS"));
    // At most 3000 polls with 100 ms between them, so about five minutes plus the time of the
    // requests themselves.
    for (int i = 0; i < 3000; ++i) {
      Call(*indexed, "GET", "/v1/ranks/" + kRankId + "/me", nullptr, access);
      auto ready = redis.Command({"EXISTS", prefix + "rank:" + kRankId + ":ready"});
      // A failed Redis command counts as not ready yet and is tried again in the next round.
      if (ready && (*ready)->integer == 1) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "rank index built in %.1f s\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
};

// Shared because the library may call a benchmark function several times while it settles on an
// iteration count; each call would otherwise seed again.
std::unique_ptr<World> world;

World* TheWorld(benchmark::State& state) {
  if (Env("BERRIMAX_TEST_POSTGRES").empty() || Env("BERRIMAX_TEST_REDIS").empty()) {
    state.SkipWithError("set BERRIMAX_TEST_POSTGRES and BERRIMAX_TEST_REDIS (benchmarks/scale_benchmark.sh does)");
    return nullptr;
  }
  if (!world) world = std::make_unique<World>();
  return world.get();
}

void Measure(benchmark::State& state, bool useIndex, const std::string& path,
             std::map<std::string, std::string> query) {
  World* w = TheWorld(state);
  if (!w) {
    // A skipped state yields no iterations, so this loop ends without sending a request.
    for (auto _ : state) {
    }
    return;
  }
  backend::Service& service = useIndex ? *w->indexed : *w->plain;
  for (auto _ : state) {
    backend::Response response = Call(service, "GET", path, nullptr, w->access, query);
    // Marks the run as failed, so that a quick error response isn't reported as a fast rank
    // lookup.
    if (response.status != 200) state.SkipWithError(response.body.c_str());
  }
}

void Top20Page(benchmark::State& state) { Measure(state, true, "/v1/ranks/" + kRankId, {{"limit", "20"}}); }
void OwnRankFromRedis(benchmark::State& state) { Measure(state, true, "/v1/ranks/" + kRankId + "/me", {}); }
void OwnRankFromPostgres(benchmark::State& state) { Measure(state, false, "/v1/ranks/" + kRankId + "/me", {}); }

// Wall time, because a request also waits for PostgreSQL or Redis, which this thread's CPU time
// would leave out.
BENCHMARK(Top20Page)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(OwnRankFromRedis)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(OwnRankFromPostgres)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PrintRatio(const FastestRunReporter& reporter) {
  const double top = reporter.Seconds("Top20Page"), own = reporter.Seconds("OwnRankFromRedis");
  const double database = reporter.Seconds("OwnRankFromPostgres");
  // Both times are needed, and top is the divisor. For example, 200 us for the page and 500 us for
  // the own rank give 2.50, within the goal.
  if (top <= 0 || own <= 0) return;
  std::printf(
      "\nAt %zu ranked players, this run (fastest repetition): top-20 page %.1f us, own rank %.1f us (Redis "
      "index), own/top-20 %.2f (goal <= 3)",
      kPlayers, top * 1e6, own * 1e6, own / top);
  if (database > 0) std::printf("; own rank from PostgreSQL alone %.1f us", database * 1e6);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio(reporter);
  // Cleans up while main is still running rather than during static destruction; does nothing if
  // no World was built.
  world.reset();
  benchmark::Shutdown();
  // The ratio is only printed: missing the goal doesn't change the exit code.
  return 0;
}
