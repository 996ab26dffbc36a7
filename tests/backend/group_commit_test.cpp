// Group commit writes many players' score posts in one statement. Each poster must still get
// its own answer (a missing row, another's row, a raise or not), the best scores and the
// table's count must come out as single posts would leave them, and a player posting twice
// in one group keeps the higher score.
#include "backend/storage/group_commit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "backend/storage/postgres_storage.h"
#include "backend_fixture.h"

namespace {

using backend::storage::WriteOutcome;
using backend_test::PostgresSchema;
using backend_test::TestPostgresUrl;
using namespace std::chrono_literals;

// Sends score posts from many threads through the grouping layer, first with a write callback in
// memory, then through a storage opened on a PostgreSQL schema. In the storage tests SetUp opens
// the schema and the storage, Player makes an account with its leaderboard row, and Post then
// raises that row's score, so Player has to come before Post. Posting threads keep their own
// results or count the wrong ones, and the main thread looks at them, and at the stored ranks and
// rows, only after joining every poster.
const auto kNow = backend::FromUnixSeconds(1798146300);

TEST(GroupCommitTest, EveryPosterGetsItsOwnOutcomeAndTheGroupIsWrittenOnce) {
  std::atomic<int> writes{0};
  // All eight posts name the same row and owner, so only the score tells them apart. The callback
  // returns one outcome per post, in the order it got them, and an answer handed to the wrong
  // poster shows up as the wrong outcome.
  backend::storage::GroupCommit group(50ms, 8, [&](const std::vector<backend::storage::ScorePost>& posts) {
    ++writes;
    std::vector<backend::storage::ScorePostOutcome> outcomes;
    for (const auto& post : posts) {
      outcomes.emplace_back();
      // Odd posters send -1 and are answered NotFound. Even ones send 1 and keep the default
      // outcome, which the check after the join expects to be Done.
      if (post.score < 0) outcomes.back().outcome = WriteOutcome::NotFound;
    }
    return outcomes;
  });
  std::vector<std::thread> posters;
  // Sized before the threads start: each thread writes only its own element and the vector never
  // reallocates under them.
  std::vector<WriteOutcome> outcomes(8);
  for (int i = 0; i < 8; ++i) {
    posters.emplace_back([&, i] { outcomes[i] = *group.Submit({"row", "owner", i % 2 ? -1 : 1, kNow}).outcome; });
  }
  for (auto& poster : posters) poster.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(outcomes[i], i % 2 ? WriteOutcome::NotFound : WriteOutcome::Done) << i;
  // How the threads fall into groups depends on scheduling, so the count is only bounded: one
  // write if all eight share a group, eight if each goes alone.
  EXPECT_LE(writes.load(), 8);
  EXPECT_GE(writes.load(), 1);
}

class GroupCommitOnPostgres : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp here, so both pointers stay null and TearDown resets nothing.
    if (TestPostgresUrl().empty()) GTEST_SKIP() << "BERRIMAX_TEST_POSTGRES is unset";
    schema_ = std::make_unique<PostgresSchema>(TestPostgresUrl());
    auto grouped = backend::storage::OpenPostgresStorage(schema_->Url(), 8, 20ms);
    ASSERT_TRUE(grouped.ok()) << grouped.error().message;
    storage_ = std::move(*grouped);
  }
  // The storage was opened on the schema's URL, so it is destroyed before the schema.
  void TearDown() override {
    storage_.reset();
    schema_.reset();
  }
  void Player(const std::string& owner) {
    ASSERT_TRUE(storage_->FindOrCreateGuest("hash-" + owner, owner, kNow).ok());
    ASSERT_EQ(*storage_->InsertRow("Leaderboard", {"row-" + owner, owner, {}}, kNow), WriteOutcome::Done);
  }
  // A caller that does not care whether the score went up leaves raised null.
  backend::Result<WriteOutcome> Post(const std::string& row, const std::string& owner, int score,
                                     std::optional<backend::storage::RankEntry>* raised = nullptr) {
    return storage_->RaiseRankScore(backend_test::kRankId, "Leaderboard", row, owner, "rich", score, kNow, raised);
  }
  std::unique_ptr<PostgresSchema> schema_;
  std::unique_ptr<backend::storage::Storage> storage_;
};

TEST_F(GroupCommitOnPostgres, PostsAtOnceKeepTheirOwnOutcomesAndTheBestScores) {
  constexpr int kPlayers = 24;
  for (int i = 0; i < kPlayers; ++i) Player("acct-" + std::to_string(i));
  // Each player posts two scores at once, and one post names another's row, one no row.
  std::vector<std::thread> posters;
  // The threads only count failures here, and the main thread asserts once after the join.
  std::atomic<int> wrong{0};
  for (int i = 0; i < kPlayers; ++i) {
    const std::string owner = "acct-" + std::to_string(i), row = "row-" + owner;
    posters.emplace_back([&, owner, row, i] {
      std::optional<backend::storage::RankEntry> raised;
      auto first = Post(row, owner, 100 + i, &raised);
      if (!first.ok() || *first != WriteOutcome::Done) ++wrong;
    });
    posters.emplace_back([&, owner, row, i] {
      // Either of a player's two posts may be written first, and both must answer Done: a score
      // below the best is no error.
      auto second = Post(row, owner, 200 + i);
      if (!second.ok() || *second != WriteOutcome::Done) ++wrong;
    });
  }
  posters.emplace_back([&] {
    // 999999 is far above the highest valid score of 223, so if either refused post were stored it
    // would lead the page.
    auto others = Post("row-acct-1", "acct-2", 999999);
    if (!others.ok() || *others != WriteOutcome::Forbidden) ++wrong;
  });
  posters.emplace_back([&] {
    auto missing = Post("row-nobody", "acct-3", 999999);
    if (!missing.ok() || *missing != WriteOutcome::NotFound) ++wrong;
  });
  for (auto& poster : posters) poster.join();
  EXPECT_EQ(wrong.load(), 0);

  auto page = storage_->ListRanks(backend_test::kRankId, 100, 0);
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page->totalCount, kPlayers) << "each player counted once";
  ASSERT_EQ(page->rows.size(), static_cast<size_t>(kPlayers));
  for (int i = 0; i < kPlayers; ++i) {
    // Scores are all different, so the order is fixed: index 0 is player 23 with 223, index 23 is
    // player 0 with 200.
    EXPECT_EQ(page->rows[static_cast<size_t>(i)].score, 200 + (kPlayers - 1 - i)) << "rank " << i + 1;
  }
  auto rows = storage_->ReadOwnRows("Leaderboard", "acct-5");
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().columns.at("rich"), 205) << "the row's column keeps the best too";
  EXPECT_EQ(rows->front().columns.count("rich"), 1u);
  auto other = storage_->ReadOwnRows("Leaderboard", "acct-1");
  ASSERT_TRUE(other.ok());
  EXPECT_EQ(other->front().columns.at("rich"), 201) << "another's post changed nothing";
}

TEST_F(GroupCommitOnPostgres, ARaiseHandsOverTheNewEntryAndALowerPostDoesNot) {
  Player("acct-a");
  std::optional<backend::storage::RankEntry> raised;
  ASSERT_EQ(*Post("row-acct-a", "acct-a", 50, &raised), WriteOutcome::Done);
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(raised->score, 50);
  std::optional<backend::storage::RankEntry> lower;
  ASSERT_EQ(*Post("row-acct-a", "acct-a", 40, &lower), WriteOutcome::Done);
  // Done alone does not say that the score rose: the 40 after a 50 is also Done, and only the
  // empty optional tells the two apart.
  EXPECT_FALSE(lower.has_value());
}

}  // namespace
