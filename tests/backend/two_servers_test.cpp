// Several berrimax-server processes on one PostgreSQL database serve the same players: a
// player signs in through one and plays through the other; a server killed with -9 under
// load loses no answered write and the other's players go on; a database restart under load
// answers server errors in the gap and the servers recover by themselves.
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "backend/backend_fixture.h"
#include "backend/http_calls.h"
#include "support/server_process.h"

namespace backend_test {
namespace {

using namespace std::chrono_literals;
using test_support::ServerProcess;

ServerProcess::Options On(const std::string& database) {
  ServerProcess::Options options;
  options.databasePath = database;
  return options;
}

std::string ScorePath() { return "/v1/ranks/" + kRankId + "/score"; }

class TwoServers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TestPostgresUrl().empty()) GTEST_SKIP() << "BERRIMAX_TEST_POSTGRES is unset";
    schema_ = std::make_unique<PostgresSchema>(TestPostgresUrl());
  }
  void TearDown() override { schema_.reset(); }

  std::unique_ptr<PostgresSchema> schema_;
};

TEST_F(TwoServers, APlayerSignedInThroughOneWritesRowsAndScoresThroughTheOther) {
  ServerProcess first(On(schema_->Url())), second(On(schema_->Url()));
  ASSERT_TRUE(first.Running()) << first.Output();
  ASSERT_TRUE(second.Running()) << second.Output();
  httplib::Client one = ClientOf(first), other = ClientOf(second);

  Player ann = HttpGuest(one);
  ASSERT_EQ(Call(other, "PUT", "/v1/account/nickname", {{"nickname", "Ann"}}, ann.access).status, 200);
  HttpAnswer row = Call(other, "POST", "/v1/tables/user/rows", {{"columns", {{"coin", 1000}}}}, ann.access);
  ASSERT_EQ(row.status, 200) << row.body;
  EXPECT_EQ(Call(one, "POST", "/v1/tables/user/rows", {{"columns", {{"coin", 5}}}}, ann.access).status, 409);
  std::string rowInDate = row.body["inDate"];
  ASSERT_EQ(Call(one, "PUT", "/v1/tables/user/rows/" + rowInDate,
                 {{"ownerInDate", ann.inDate}, {"columns", {{"coin", 750}}}}, ann.access)
                .status,
            200);
  HttpAnswer read = Call(other, "GET", "/v1/tables/user/rows", nullptr, ann.access);
  ASSERT_EQ(read.status, 200);
  EXPECT_EQ(read.body["rows"][0]["coin"]["N"], "750");

  HttpAnswer board = Call(other, "POST", "/v1/tables/Leaderboard/rows", {{"columns", {{"rich", 0}}}}, ann.access);
  ASSERT_EQ(board.status, 200);
  nlohmann::json post = {{"table", "Leaderboard"}, {"rowInDate", board.body["inDate"]}, {"columns", {{"rich", 900}}}};
  ASSERT_EQ(Call(other, "PUT", ScorePath(), post, ann.access).status, 200);
  HttpAnswer own = Call(one, "GET", "/v1/ranks/" + kRankId + "/me", nullptr, ann.access);
  ASSERT_EQ(own.status, 200) << own.body;
  EXPECT_EQ(own.body["rows"][0]["score"]["N"], "900");
  EXPECT_EQ(own.body["rows"][0]["nickname"]["S"], "Ann");

  // A renewal through one server is seen by the other: once the new pair is used there, the
  // token renewed with is dead on both.
  HttpAnswer refreshed = Call(one, "POST", "/v1/auth/refresh", {{"refreshToken", ann.refresh}});
  ASSERT_EQ(refreshed.status, 200);
  ASSERT_EQ(Call(other, "POST", "/v1/auth/refresh", {{"refreshToken", refreshed.body["refreshToken"]}}).status, 200);
  EXPECT_EQ(Call(one, "POST", "/v1/auth/refresh", {{"refreshToken", ann.refresh}}).status, 401);
  EXPECT_EQ(Call(other, "POST", "/v1/auth/refresh", {{"refreshToken", ann.refresh}}).status, 401);
}

// Players that each update their own row through a server, keeping the last value answered
// and counting the writes that failed.
struct Writers {
  std::atomic<bool> stop = false;
  std::atomic<int> failed = 0;
  std::vector<std::thread> threads;
  // The last value each player was told was stored.
  std::vector<std::atomic<int>> lastAcknowledged;

  explicit Writers(size_t players) : lastAcknowledged(players) {}
  ~Writers() { Join(); }

  void Start(const ServerProcess& server, const std::vector<Player>& players, const std::vector<std::string>& rows,
             size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      threads.emplace_back([this, &server, &players, &rows, i] {
        httplib::Client client = ClientOf(server);
        client.set_read_timeout(5);
        for (int value = 1; !stop && value < 100000; ++value) {
          HttpAnswer answer =
              Call(client, "PUT", "/v1/tables/user/rows/" + rows[i],
                   {{"ownerInDate", players[i].inDate}, {"columns", {{"coin", value}}}}, players[i].access);
          if (answer.status == 200) {
            lastAcknowledged[i] = value;
          } else {
            ++failed;
            std::this_thread::sleep_for(20ms);
          }
        }
      });
    }
  }
  // The value each player was last told was stored, as it stands now.
  std::vector<int> Acknowledged() const {
    std::vector<int> values;
    for (const auto& value : lastAcknowledged) values.push_back(value.load());
    return values;
  }
  // Waits, at most `limit`, until every player in [from, to) has had a write answered after
  // `before` was taken. Waiting on the answers, not on a fixed sleep, keeps a loaded machine
  // from failing the test.
  bool AwaitProgress(const std::vector<int>& before, size_t from, size_t to, std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      bool all = true;
      for (size_t i = from; i < to; ++i) all = all && lastAcknowledged[i].load() > before[i];
      if (all) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
  }
  void Join() {
    stop = true;
    for (auto& thread : threads)
      if (thread.joinable()) thread.join();
    threads.clear();
  }
};

// Signs in count players through server, each with a user row.
void MakePlayers(const ServerProcess& server, size_t count, std::vector<Player>& players,
                 std::vector<std::string>& rows) {
  httplib::Client client = ClientOf(server);
  for (size_t i = 0; i < count; ++i) {
    players.push_back(HttpGuest(client));
    HttpAnswer row = Call(client, "POST", "/v1/tables/user/rows", {{"columns", {{"coin", 0}}}}, players.back().access);
    ASSERT_EQ(row.status, 200);
    rows.push_back(row.body["inDate"]);
  }
}

// Every acknowledged value is in the database: the stored coin is at least the last answered.
void ExpectNothingLost(const ServerProcess& server, const std::vector<Player>& players, const Writers& writers) {
  httplib::Client client = ClientOf(server);
  for (size_t i = 0; i < players.size(); ++i) {
    HttpAnswer read = Call(client, "GET", "/v1/tables/user/rows", nullptr, players[i].access);
    ASSERT_EQ(read.status, 200) << read.body;
    int stored = std::stoi(read.body["rows"][0]["coin"]["N"].get<std::string>());
    EXPECT_GE(stored, writers.lastAcknowledged[i].load()) << "player " << i;
  }
}

TEST_F(TwoServers, KillingOneUnderLoadLosesNoAnsweredWriteAndTheOthersPlayersGoOn) {
  ServerProcess doomed(On(schema_->Url())), survivor(On(schema_->Url()));
  ASSERT_TRUE(doomed.Running() && survivor.Running()) << doomed.Output() << survivor.Output();
  std::vector<Player> players;
  std::vector<std::string> rows;
  MakePlayers(survivor, 16, players, rows);
  Writers writers(players.size());
  writers.Start(doomed, players, rows, 0, 8);
  writers.Start(survivor, players, rows, 8, 16);
  ASSERT_TRUE(writers.AwaitProgress(writers.Acknowledged(), 0, 16, 30s)) << "every player is writing";
  doomed.Kill();
  EXPECT_TRUE(writers.AwaitProgress(writers.Acknowledged(), 8, 16, 30s)) << "the survivor's players went on";
  writers.Join();
  ExpectNothingLost(survivor, players, writers);
}

TEST_F(TwoServers, ADatabaseRestartAnswersServerErrorsInTheGapAndTheServersRecoverByThemselves) {
  // A PostgreSQL of this test's own, since it is restarted.
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("berrimax-pg-" + backend::RandomHex(6))).string();
  const std::string script = std::string(BERRIMAX_TEST_DIR) + "/../scripts/test-services.sh";
  std::string url;
  {
    FILE* started = popen(("bash " + script + " postgres-start " + folder).c_str(), "r");
    ASSERT_NE(started, nullptr);
    char line[512] = {};
    if (fgets(line, sizeof line, started)) url = line;
    pclose(started);
    while (!url.empty() && url.back() == '\n') url.pop_back();
  }
  struct Stop {
    std::string command;
    ~Stop() { (void)std::system(command.c_str()); }
  } stopAtEnd{"bash " + script + " postgres-stop " + folder};
  ASSERT_FALSE(url.empty());

  ServerProcess first(On(url)), second(On(url));
  ASSERT_TRUE(first.Running() && second.Running()) << first.Output() << second.Output();
  std::vector<Player> players;
  std::vector<std::string> rows;
  MakePlayers(first, 8, players, rows);
  Writers writers(players.size());
  writers.Start(first, players, rows, 0, 4);
  writers.Start(second, players, rows, 4, 8);
  ASSERT_TRUE(writers.AwaitProgress(writers.Acknowledged(), 0, 8, 30s)) << "every player is writing";
  ASSERT_EQ(std::system(("bash " + script + " postgres-restart " + folder).c_str()), 0);
  EXPECT_TRUE(writers.AwaitProgress(writers.Acknowledged(), 0, 8, 30s)) << "both servers went on after the gap";
  writers.Join();
  EXPECT_GT(writers.failed, 0) << "the gap was seen";
  EXPECT_TRUE(first.Running() && second.Running());
  ExpectNothingLost(second, players, writers);
  // Answers in the gap were server errors, never a wrong success or a client-side failure.
  for (const ServerProcess* server : {&first, &second}) {
    EXPECT_EQ(server->Output().find(" 400 "), std::string::npos);
    EXPECT_EQ(server->Output().find(" 401 "), std::string::npos);
  }
}

}  // namespace
}  // namespace backend_test
