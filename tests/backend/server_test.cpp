// berrimax-server as a separate process: the same service over HTTP, a clean stop on SIGTERM,
// and no answered write lost when it is killed during a burst of writes.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "backend/backend_fixture.h"
#include "backend/http_calls.h"
#include "backend/storage/sqlite_storage.h"
#include "backend/write_burst.h"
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
  WriteBurst burst;
  ASSERT_NO_FATAL_FAILURE(burst.Prepare(server, 8));
  burst.Start(server);  // the kill ends the burst long before its last write
  burst.WaitForFirst(50, std::chrono::seconds(10));
  server.Kill();
  burst.Stop();

  auto storage = backend::storage::OpenSqliteStorage(server.DatabasePath());
  ASSERT_TRUE(storage.ok()) << storage.error().message;
  int total = 0;
  for (WriteBurst::Writer& writer : burst.writers) {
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
