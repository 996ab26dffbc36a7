// berrimax-server as a separate process: the same service over HTTP, a clean stop on SIGTERM,
// and no answered write lost when it is killed during a burst of writes.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "backend/backend_fixture.h"
#include "backend/http_calls.h"
#include "backend/storage/sqlite_storage.h"
#include "support/server_process.h"

namespace backend_test {
namespace {

using test_support::ServerProcess;

TEST(Server, ServesTheServiceOverHttpAndLogsOneLinePerRequestWithoutTokens) {
  ServerProcess server;
  ASSERT_TRUE(server.Running()) << server.Output();
  httplib::Client client = ClientOf(server);
  Player player = HttpGuest(client);
  HttpAnswer me = Call(client, "GET", "/v1/account/me", nullptr, player.access);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body["row"]["inDate"], player.inDate);
  EXPECT_EQ(Call(client, "DELETE", "/v1/account/me").status, 405);
  EXPECT_EQ(Call(client, "GET", "/v1/nowhere").status, 404);
  HttpAnswer big = Call(client, "POST", "/v1/auth/guest", std::string(200 * 1024, 'x'));
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(big.body["errorCode"], "BadParameterException");
  EXPECT_EQ(Call(client, "GET", "/v1/time").status, 200);  // still serving

  EXPECT_EQ(server.Terminate(), 0);
  std::string log = server.Output();
  EXPECT_NE(log.find("POST /v1/auth/guest 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /v1/account/me 200"), std::string::npos) << log;
  EXPECT_NE(log.find("DELETE /v1/account/me 405"), std::string::npos) << log;
  EXPECT_EQ(log.find(player.access), std::string::npos);
  EXPECT_EQ(log.find(player.refresh), std::string::npos);
  EXPECT_NE(log.find("database closed"), std::string::npos) << log;
}

TEST(Server, SigtermFinishesTheRequestsInFlight) {
  // Every answer takes 3 s, so the requests are surely in flight when SIGTERM arrives 1.5 s in,
  // even on a loaded machine.
  ServerProcess::Options slow;
  slow.configPatch = {{"faults", {{"latencyMilliseconds", 3000}}}};
  ServerProcess server(slow);
  ASSERT_TRUE(server.Running()) << server.Output();
  std::atomic<int> answered{0};
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i) {
    callers.emplace_back([&] {
      httplib::Client client = ClientOf(server);
      if (Call(client, "GET", "/v1/time").status == 200) ++answered;
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(server.Terminate(), 0);
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(answered.load(), 4) << server.Output();
  // The database was closed cleanly: the write-ahead log is folded back and gone.
  EXPECT_FALSE(std::filesystem::exists(server.DatabasePath() + "-wal"));
}

TEST(Server, RefusesBadArgumentsWithUsage) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--listen", "nonsense"},
                                                    {"--bogus"},
                                                    {"--db"},
                                                    {"--db-connections", "0"},
                                                    {"--max-headers", "0"},
                                                    {"--request-timeout"}}) {
    std::string command = std::string(BERRIMAX_BINARY_DIR) + "/berrimax-server";
    for (const auto& argument : arguments) command += " " + argument;
    EXPECT_EQ(WEXITSTATUS(std::system((command + " > /dev/null 2>&1").c_str())), 2) << command;
  }
  std::string help = std::string(BERRIMAX_BINARY_DIR) + "/berrimax-server --help > /dev/null";
  EXPECT_EQ(std::system(help.c_str()), 0);
}

// Writers post rising wallet totals to their own rows and remember the last total the server
// acknowledged. After kill -9 the database must open and hold at least that total for each.
TEST(Server, KillDuringABurstOfWritesLosesNoAcknowledgedWrite) {
  ServerProcess server;
  ASSERT_TRUE(server.Running()) << server.Output();
  constexpr int kWriters = 8;
  struct Writer {
    Player player;
    std::string rowInDate;
    std::atomic<int> acknowledged{0};
  };
  std::vector<Writer> writers(kWriters);
  for (Writer& writer : writers) {
    httplib::Client client = ClientOf(server);
    writer.player = HttpGuest(client);
    HttpAnswer inserted =
        Call(client, "POST", "/v1/tables/user/rows", {{"columns", {{"coin", 0}}}}, writer.player.access);
    ASSERT_EQ(inserted.status, 200);
    writer.rowInDate = inserted.body["inDate"];
  }
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (Writer& writer : writers) {
    threads.emplace_back([&] {
      httplib::Client client = ClientOf(server);
      // Bounded: at most 100000 writes each, and the kill ends the burst long before.
      for (int coin = 1; coin <= 100000 && !stop; ++coin) {
        HttpAnswer answer =
            Call(client, "PUT", "/v1/tables/user/rows/" + writer.rowInDate,
                 {{"ownerInDate", writer.player.inDate}, {"columns", {{"coin", coin}}}}, writer.player.access);
        if (answer.status != 200) break;
        writer.acknowledged = coin;
      }
    });
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (writers[0].acknowledged < 50 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  server.Kill();
  stop = true;
  for (auto& thread : threads) thread.join();

  auto storage = backend::storage::OpenSqliteStorage(server.DatabasePath());
  ASSERT_TRUE(storage.ok()) << storage.error().message;
  int total = 0;
  for (Writer& writer : writers) {
    auto rows = (*storage)->ReadOwnRows("user", writer.player.inDate);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_GE(rows->front().columns.at("coin"), writer.acknowledged.load());
    total += writer.acknowledged;
  }
  EXPECT_GT(total, 0);
}

}  // namespace
}  // namespace backend_test
