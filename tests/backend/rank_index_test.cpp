// The rank index in Redis: own ranks from it agree with the database's, ties included; a
// flushed index or a Redis restarted empty is rebuilt from the database, and answers stay
// correct meanwhile; writes while Redis is away are not lost from the index.
#include <cstdlib>
#include <thread>

#include "backend/backend_fixture.h"
#include "backend/storage/postgres_storage.h"
#include "backend/storage/redis_connection.h"
#include "backend/storage/redis_rank_index.h"

namespace backend_test {
namespace {

using namespace std::chrono_literals;

const std::string kScript = std::string(BERRIMAX_TEST_DIR) + "/../scripts/test-services.sh";

// A Redis of the test's own, since it is stopped and started again.
class OwnRedis {
 public:
  OwnRedis()
      : folder_((std::filesystem::temp_directory_path() / ("berrimax-redis-" + backend::RandomHex(6))).string()) {
    Start();
  }
  ~OwnRedis() { Stop(); }
  void Start() {
    FILE* started = popen(("bash " + kScript + " redis-start " + folder_).c_str(), "r");
    char line[512] = {};
    if (started && fgets(line, sizeof line, started)) url_ = line;
    if (started) pclose(started);
    while (!url_.empty() && url_.back() == '\n') url_.pop_back();
  }
  void Stop() { (void)std::system(("bash " + kScript + " redis-stop " + folder_).c_str()); }
  const std::string& Url() const { return url_; }

 private:
  std::string folder_;
  std::string url_;
};

class RankIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TestPostgresUrl().empty()) GTEST_SKIP() << "BERRIMAX_TEST_POSTGRES is unset";
    ASSERT_FALSE(redis_.Url().empty());
    schema_ = std::make_unique<PostgresSchema>(TestPostgresUrl());
    auto database = backend::storage::OpenPostgresStorage(schema_->Url());
    ASSERT_TRUE(database.ok()) << database.error().message;
    indexed_ = backend::storage::WithRedisRankIndex(std::move(*database), redis_.Url(), "t:");
    auto plain = backend::storage::OpenPostgresStorage(schema_->Url());
    ASSERT_TRUE(plain.ok());
    plain_ = std::move(*plain);
  }
  void TearDown() override {
    indexed_.reset();
    plain_.reset();
    schema_.reset();
  }

  // count accounts with scores that tie in groups of three.
  void Seed(int count) {
    auto now = backend::FromUnixSeconds(1798146300);
    for (int i = 0; i < count; ++i) {
      std::string owner = "acct-" + std::to_string(1000 + i), row = "row-" + std::to_string(1000 + i);
      ASSERT_TRUE(plain_->FindOrCreateGuest("hash-" + owner, owner, now).ok());
      ASSERT_EQ(*plain_->InsertRow("Leaderboard", {row, owner, {}}, now), backend::storage::WriteOutcome::Done);
      owners_.push_back(owner);
      rows_.push_back(row);
      Raise(i, (i * 7) % (count / 3 + 1) * 10);
    }
  }
  void Raise(int i, int score) {
    auto raised = indexed_->RaiseRankScore(kRankId, "Leaderboard", rows_[i], owners_[i], "rich", score,
                                           backend::FromUnixSeconds(1798146300));
    ASSERT_TRUE(raised.ok());
  }

  bool Ready() {
    backend::storage::RedisPool pool(redis_.Url());
    auto reply = pool.Command({"EXISTS", "t:rank:" + kRankId + ":ready"});
    return reply && (*reply)->integer == 1;
  }
  // Asks for own ranks until the index reports ready (its first ask starts the rebuild).
  void AwaitReady() {
    for (int i = 0; i < 500 && !Ready(); ++i) {
      (void)indexed_->OwnRank(kRankId, owners_[0]);
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(Ready());
  }

  void ExpectRanksAgree() {
    for (const std::string& owner : owners_) {
      auto fromIndex = indexed_->OwnRank(kRankId, owner);
      auto fromDatabase = plain_->OwnRank(kRankId, owner);
      ASSERT_TRUE(fromIndex.ok() && fromDatabase.ok());
      ASSERT_TRUE(*fromIndex && *fromDatabase);
      EXPECT_EQ((*fromIndex)->rank, (*fromDatabase)->rank) << owner;
      EXPECT_EQ((*fromIndex)->score, (*fromDatabase)->score) << owner;
    }
  }

  OwnRedis redis_;
  std::unique_ptr<PostgresSchema> schema_;
  std::unique_ptr<backend::storage::Storage> indexed_, plain_;
  std::vector<std::string> owners_, rows_;
};

TEST_F(RankIndex, OwnRanksFromTheIndexAgreeWithTheDatabaseTiesIncluded) {
  Seed(30);
  ExpectRanksAgree();  // before the index is ready: from the database
  AwaitReady();
  ExpectRanksAgree();
  Raise(5, 5000);  // a raise moves the player to the top; lower posts change nothing
  Raise(6, 0);
  ExpectRanksAgree();
  EXPECT_EQ((*indexed_->OwnRank(kRankId, owners_[5]))->rank, 1);
}

TEST_F(RankIndex, AFlushedIndexIsRebuiltAndAnswersStayCorrectMeanwhile) {
  Seed(30);
  AwaitReady();
  backend::storage::RedisPool pool(redis_.Url());
  ASSERT_TRUE(pool.Command({"FLUSHALL"}));
  ExpectRanksAgree();
  AwaitReady();
  ExpectRanksAgree();
}

TEST_F(RankIndex, ARedisRestartedEmptyIsRebuiltWithTheWritesMadeWhileItWasAway) {
  Seed(30);
  AwaitReady();
  redis_.Stop();
  Raise(3, 7000);  // the database takes it; the index misses it
  Raise(4, 6000);
  ExpectRanksAgree();  // from the database
  redis_.Start();
  AwaitReady();
  ExpectRanksAgree();
  EXPECT_EQ((*indexed_->OwnRank(kRankId, owners_[3]))->rank, 1);
}

}  // namespace
}  // namespace backend_test
