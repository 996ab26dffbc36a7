// berrimax-load: N simulated players against berrimax-servers on loopback, with the game's
// request mix, for a bounded time. Prints throughput and p50/p99 latency, then checks what the
// servers acknowledged: every write stored, ranks that agree with the rows, no receipt credited
// twice. Exits 1 when a check fails.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "hostile_clients.h"
#include "load_options.h"
#include "simulated_player.h"

namespace berrimax_load {
namespace {

// Takes the nearest value at or below the asked share without interpolating, so `sorted` must
// already be in ascending order. With 200 latencies the p99 index is 0.99 * 199 = 197.01, cut to
// 197, and the p50 index is 99.5, cut to 99. An empty list gives 0.
double Percentile(std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  size_t index = static_cast<size_t>(share * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

// Gives each player a thread of its own and returns once all have finished. A player's state is
// therefore touched by one thread at a time and needs no lock, but `body` is shared by the
// threads, so whatever it writes outside its player must be atomic.
template <class Body>
void OnEveryPlayer(std::vector<std::unique_ptr<SimulatedPlayer>>& players, Body body) {
  std::vector<std::thread> threads;
  // The captured references stay valid because the joins below come before `body` and `players`
  // can go away.
  for (auto& player : players) threads.emplace_back([&body, &player] { body(*player); });
  for (auto& thread : threads) thread.join();
}

// Ranks agree when a better rank never has a lower score and no two players share a rank.
std::vector<std::string> CheckRankOrder(const std::vector<std::unique_ptr<SimulatedPlayer>>& players,
                                        const Endpoint& checker) {
  std::vector<std::pair<long long, long long>> ranks;  // rank, score
  for (const auto& player : players) {
    // A player with no acknowledged score may have no rank row, so asking for one would report a
    // false problem.
    if (!player->Ranked()) continue;
    Reply own = player->OwnRank(checker);
    if (own.status != 200) return {"an own rank cannot be read"};
    const auto& row = own.body["rows"][0];
    ranks.emplace_back(std::stoll(row["rank"]["N"].get<std::string>()),
                       std::stoll(row["score"]["N"].get<std::string>()));
  }
  // Pairs sort by rank first, which brings equal ranks next to each other and lets one pass over
  // neighbours find both kinds of disagreement.
  std::sort(ranks.begin(), ranks.end());
  for (size_t i = 1; i < ranks.size(); ++i) {
    if (ranks[i].first == ranks[i - 1].first) return {"two players share rank " + std::to_string(ranks[i].first)};
    // Equal scores on different ranks pass, and so do gaps between ranks. Rank 3 with 500 followed
    // by rank 4 with 510 is reported.
    if (ranks[i].second > ranks[i - 1].second) {
      return {"rank " + std::to_string(ranks[i].first) + " has a higher score than rank " +
              std::to_string(ranks[i - 1].first)};
    }
  }
  return {};
}

int Run(const LoadOptions& options) {
  std::vector<std::unique_ptr<SimulatedPlayer>> players;
  for (int i = 0; i < options.players; ++i) {
    players.push_back(std::make_unique<SimulatedPlayer>(options, options.servers[i % options.servers.size()], i));
  }
  std::atomic<int> signedIn = 0;
  OnEveryPlayer(players, [&](SimulatedPlayer& player) { signedIn += player.SignIn() ? 1 : 0; });
  if (signedIn != options.players) {
    std::fprintf(stderr, "berrimax-load: %d of %d players could not sign in\n", options.players - signedIn.load(),
                 options.players);
    return 1;
  }

  auto start = std::chrono::steady_clock::now();
  auto deadline = start + std::chrono::seconds(options.seconds);
  std::unique_ptr<HostileClients> hostile;
  if (options.hostileConnections > 0) {
    hostile = std::make_unique<HostileClients>(options.servers.front(), options.hostileConnections);
    hostile->Start(deadline);
  }
  OnEveryPlayer(players, [&](SimulatedPlayer& player) { player.Play(deadline); });
  if (hostile) hostile->Join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::vector<double> latencies;
  long long failures = 0, credited = 0, repeated = 0;
  for (const auto& player : players) {
    latencies.insert(latencies.end(), player->LatenciesMs().begin(), player->LatenciesMs().end());
    failures += player->Failures();
    credited += player->ReceiptsCredited();
    repeated += player->ReplaysRepeated();
  }
  std::sort(latencies.begin(), latencies.end());
  double p50 = Percentile(latencies, 0.50), p99 = Percentile(latencies, 0.99);
  std::printf(
      "players=%d servers=%zu requests=%zu seconds=%.2f throughput=%.0f/s p50_ms=%.3f p99_ms=%.3f "
      "p99_over_p50=%.2f failed=%lld receipts_credited=%lld replays_repeated=%lld\n",
      options.players, options.servers.size(), latencies.size(), seconds,
      static_cast<double>(latencies.size()) / seconds, p50, p99, p50 > 0 ? p99 / p50 : 0.0, failures, credited,
      repeated);
  if (hostile) std::printf("%s\n", hostile->Summary().c_str());

  // The checks ask the first server: what any server acknowledged must be seen by all.
  std::vector<std::string> problems;
  const Endpoint& checker = options.servers.front();
  for (const auto& player : players) {
    auto found = player->CheckStored(checker);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  auto order = CheckRankOrder(players, checker);
  problems.insert(problems.end(), order.begin(), order.end());
  for (const std::string& problem : problems) std::printf("check failed: %s\n", problem.c_str());
  std::printf("checks: %s (acknowledged writes stored, ranks agree with rows, receipts credited once)\n",
              problems.empty() ? "passed" : "FAILED");
  return problems.empty() ? 0 : 1;
}

}  // namespace
}  // namespace berrimax_load

int main(int argc, char** argv) {
  // A server that closes a connection (a cap reached, a refusal) makes a write fail with EPIPE;
  // without this the signal would end the whole run instead of failing one request.
  std::signal(SIGPIPE, SIG_IGN);
  berrimax_load::LoadOptions options;
  std::string error = berrimax_load::ParseLoadOptions(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!error.empty()) {
    std::fprintf(stderr, "berrimax-load: %s\n%s", error.c_str(), berrimax_load::LoadUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(berrimax_load::LoadUsage().c_str(), stdout);
    return 0;
  }
  return berrimax_load::Run(options);
}
