// The rank table over Leaderboard.rich: best-keeps, paging, ties, own rank, rank by score.
#include <thread>

#include "backend/backend_fixture.h"

namespace backend_test {
namespace {

using namespace std::chrono_literals;

// Sends rank requests to the service inside the test process and checks the answers, once for each
// storage the suite is instantiated with. Most tests create players with a nickname and a first
// score, change scores through Post, then compare what List and Own report. Values in returned
// rows are wrapped by type: numbers as text under "N", strings under "S", and a missing value as
// {"NULL": true}. Ties depend on when a score was reached, so tests that care about their order
// move the fixture's clock between posts.
class Ranks : public OnEveryStorage {
 protected:
  // Posts to the player's own Leaderboard row and returns the answer unchecked, so each test
  // judges the status itself.
  Answer Post(const Player& player, nlohmann::json score) {
    return Send("PUT", "/v1/ranks/" + kRankId + "/score",
                {{"table", "Leaderboard"}, {"rowInDate", LeaderboardRow(player)}, {"columns", {{"rich", score}}}},
                player.access);
  }
  // With no query the server's default page applies, 20 rows from the top. The caller only
  // supplies the access token.
  Answer List(const Player& caller, std::map<std::string, std::string> query = {}) {
    return Send("GET", "/v1/ranks/" + kRankId, nullptr, caller.access, std::move(query));
  }
  // Answers in the same rows form as the list, with the caller's entry at index 0, or with 404
  // when the caller has no rank.
  Answer Own(const Player& caller) { return Send("GET", "/v1/ranks/" + kRankId + "/me", nullptr, caller.access); }

  // Needs a nickname on every listed account: one without it carries "NULL" in place of "S", and
  // reading an absent key from a const json is undefined.
  static std::vector<std::string> Nicknames(const Answer& list) {
    std::vector<std::string> names;
    for (const auto& row : list.body["rows"]) names.push_back(row["nickname"]["S"]);
    return names;
  }
};

TEST_P(Ranks, ListsRowsInRankOrderWithRankScoreAndNickname) {
  // The scores are posted in the order 500, 900, 100, so a list in order of insertion would not
  // pass.
  Player ann = RankedPlayer("ann", 500);
  RankedPlayer("bob", 900);
  RankedPlayer("cyd", 100);
  Answer list = List(ann);
  ASSERT_EQ(list.status, 200) << list.body.dump();
  EXPECT_EQ(Nicknames(list), (std::vector<std::string>{"bob", "ann", "cyd"}));
  EXPECT_EQ(list.body["totalCount"], 3);
  const nlohmann::json& first = list.body["rows"][0];
  EXPECT_EQ(first["rank"], nlohmann::json({{"N", "1"}}));
  EXPECT_EQ(first["score"], nlohmann::json({{"N", "900"}}));
  EXPECT_TRUE(first["inDate"].contains("S"));
}

TEST_P(Ranks, ALowerScoreNeverLowersTheBest) {
  Player ann = RankedPlayer("ann", 5000);
  // A lower score is no error: the post is answered 200 and the best stays as it was.
  EXPECT_EQ(Post(ann, 10).status, 200);
  Answer own = Own(ann);
  ASSERT_EQ(own.status, 200);
  EXPECT_EQ(own.body["rows"][0]["score"]["N"], "5000");
  // The row's column keeps the best too, so the game reads back its best score.
  Answer row = Send("GET", "/v1/tables/Leaderboard/rows", nullptr, ann.access);
  EXPECT_EQ(row.body["rows"][0]["rich"]["N"], "5000");
  EXPECT_EQ(Post(ann, 6000).status, 200);
  EXPECT_EQ(Own(ann).body["rows"][0]["score"]["N"], "6000");
}

TEST_P(Ranks, RacingPostsKeepTheHighest) {
  Player ann = RankedPlayer("ann", 0);
  // Looked up once before the threads start, so the racers share nothing but a finished string and
  // the service.
  std::string row = LeaderboardRow(ann);
  std::vector<std::thread> racers;
  for (int t = 0; t < 8; ++t) {
    racers.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        // With t from 0 to 7 and i from 0 to 24, i * 8 + t takes each value from 0 to 199 once, so
        // the 200 posts carry 200 different scores.
        int score = (i * 8 + t) * 10;  // every racer posts a mix of higher and lower values
        backend::Request request{
            "PUT",
            "/v1/ranks/" + kRankId + "/score",
            {},
            "Bearer " + ann.access,
            nlohmann::json{{"table", "Leaderboard"}, {"rowInDate", row}, {"columns", {{"rich", score}}}}.dump(),
            "test"};
        // EXPECT rather than ASSERT, which would leave only this thread's lambda and not the test.
        EXPECT_EQ(service_->Handle(request).status, 200);
      }
    });
  }
  // The best is read only after every post has been answered.
  for (auto& racer : racers) racer.join();
  // The highest score is the last post of racer 7: (24 * 8 + 7) * 10 = 1990. A lost update would
  // leave a lower one.
  EXPECT_EQ(Own(ann).body["rows"][0]["score"]["N"], std::to_string((24 * 8 + 7) * 10));
}

TEST_P(Ranks, TiesGoToWhoReachedTheScoreFirst) {
  Player early = RankedPlayer("early", 700);
  // Puts a second between the posts, so that each 700 has its own time and the order of the tie is
  // settled.
  clock_->Advance(1s);
  Player late = RankedPlayer("late", 700);
  clock_->Advance(1s);
  Player climber = RankedPlayer("climber", 100);
  clock_->Advance(1s);
  EXPECT_EQ(Post(climber, 700).status, 200);  // reaches 700 last
  // Comes after late's post on the clock. If repeating a score renewed its time, early would fall
  // behind late.
  EXPECT_EQ(Post(early, 700).status, 200);    // posting the same score again keeps its place
  Answer list = List(late);
  EXPECT_EQ(Nicknames(list), (std::vector<std::string>{"early", "late", "climber"}));
  EXPECT_EQ(Own(late).body["rows"][0]["rank"]["N"], "2");
  EXPECT_EQ(Own(climber).body["rows"][0]["rank"]["N"], "3");
}

TEST_P(Ranks, PagesByLimitAndOffsetWithRanksWithoutGaps) {
  std::vector<Player> players;
  // Integer division makes pairs tie: players 0 and 1 have 1000, 2 and 3 have 990, and player 44
  // is alone at 780.
  for (int i = 0; i < 45; ++i) players.push_back(RankedPlayer("player" + std::to_string(i), 1000 - (i / 2) * 10));
  std::vector<long long> ranks;
  // The offsets 0, 20 and 40 give pages of 20, 20 and 5 rows, which together must hold the whole
  // table.
  for (int offset = 0; offset < 60; offset += 20) {
    Answer page = List(players[0], {{"limit", "20"}, {"offset", std::to_string(offset)}});
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.body["totalCount"], 45);
    for (const auto& row : page.body["rows"]) ranks.push_back(std::stoll(row["rank"]["N"].get<std::string>()));
  }
  ASSERT_EQ(ranks.size(), 45u);
  // Tied players still get ranks of their own, 1 and 2 rather than 1 and 1, and no rank is
  // repeated or skipped where one page ends and the next begins.
  for (size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(ranks[i], static_cast<long long>(i + 1));
  EXPECT_EQ(List(players[0], {{"offset", "40"}}).body["rows"].size(), 5u);
  // An offset equal to the total is valid and gives an empty page.
  EXPECT_EQ(List(players[0], {{"offset", "45"}}).body["rows"].size(), 0u);
  EXPECT_EQ(List(players[0]).body["rows"].size(), 20u);  // the default limit
  EXPECT_EQ(List(players[0], {{"limit", "100"}}).body["rows"].size(), 45u);
}

TEST_P(Ranks, OwnRankAgreesWithTheListAcrossScoreBands) {
  // Scores on both sides of the 1024-wide bands the own rank adds up, negative ones included.
  const int scores[] = {-1025, -1024, -1, 0, 1, 1023, 1024, 1025, 2047, 2048, 5000, 1024, 1023, -1, 900000, 2147483647};
  // The edges matter on both sides of zero: -1024 to -1 is one band, 0 to 1023 the next. Rounding
  // toward zero would put -1 in the same band as 0 and miscount the ranks around it.
  std::vector<Player> players;
  for (size_t i = 0; i < std::size(scores); ++i) {
    players.push_back(RankedPlayer("band" + std::to_string(i), scores[i]));
    // Some scores occur more than once, such as -1, 1023 and 1024; distinct times give these ties
    // a fixed order.
    clock_->Advance(1ms);
  }
  // Raises that move players into other bands.
  EXPECT_EQ(Post(players[0], 3000).status, 200);
  // One point is enough to cross a band here, from 1023 to 1024, and it also makes this player the
  // last of those tied at 1024.
  EXPECT_EQ(Post(players[5], 1024).status, 200);
  // Takes the list as the reference and compares each player's own rank with it. A limit of 100
  // holds all the players on one page, and the size check makes sure none is missing.
  auto check = [&] {
    Answer list = List(players[0], {{"limit", "100"}});
    ASSERT_EQ(list.body["rows"].size(), players.size());
    std::map<std::string, std::string> listed;  // in-date -> rank
    for (const auto& row : list.body["rows"]) listed[row["inDate"]["S"]] = row["rank"]["N"];
    for (const Player& player : players) {
      SCOPED_TRACE(player.inDate);
      EXPECT_EQ(Own(player).body["rows"][0]["rank"]["N"], listed[player.inDate]);
    }
  };
  check();
}

TEST_P(Ranks, QueryNumbersAreCheckedAndBoundedBeforeUse) {
  Player ann = RankedPlayer("ann", 1);
  const std::string list = "/v1/ranks/" + kRankId, byScore = list + "/by-score";
  const struct {
    // Refers to list or byScore above, which live as long as the table.
    const std::string& path;
    const char* name;
    // Sent as text, so values no integer type holds can be tried. 9223372036854775807 still fits
    // 64 bits and gets the range message; 9223372036854775808 doesn't fit and is reported as not a
    // whole number.
    const char* value;
    const char* message;  // nullptr: answered 200
  } cases[] = {
      {list, "limit", "0", "The limit must be from 1 to 100."},
      {list, "limit", "101", "The limit must be from 1 to 100."},
      {list, "limit", "ten", "The query parameter 'limit' must be a whole number."},
      {list, "limit", "9223372036854775807", "The limit must be from 1 to 100."},
      {list, "offset", "-1", "The offset must not be negative."},
      {list, "offset", "1e3", "The query parameter 'offset' must be a whole number."},
      {list, "offset", "1000000", nullptr},
      {list, "offset", "1000001", "The offset may be at most 1000000."},
      {list, "offset", "9223372036854775807", "The offset may be at most 1000000."},
      {list, "offset", "9223372036854775808", "The query parameter 'offset' must be a whole number."},
      {byScore, "score", "2147483647", nullptr},
      {byScore, "score", "-2147483648", nullptr},
      {byScore, "score", "2147483648", "The query parameter 'score' must be a 32-bit integer."},
      {byScore, "score", "9223372036854775807", "The query parameter 'score' must be a 32-bit integer."},
      {byScore, "score", "-9223372036854775808", "The query parameter 'score' must be a 32-bit integer."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + "?" + c.name + "=" + c.value);
    Answer answer = Send("GET", c.path, nullptr, ann.access, {{c.name, c.value}});
    if (!c.message) {
      EXPECT_EQ(answer.status, 200);
      continue;
    }
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.ErrorCode(), "BadParameterException");
    EXPECT_EQ(answer.Message(), c.message);
  }
  EXPECT_EQ(Send("GET", "/v1/ranks/00000000-0000-0000-0000-000000000000", nullptr, ann.access).status, 404);
  EXPECT_EQ(List(Player{}).status, 401);
}

// Having no rank is a 404 here, whereas a lookup by score that finds no row is a 200 with an empty
// list.
TEST_P(Ranks, OwnRankIs404WhenUnranked) {
  Player ann = NewGuest();
  Answer own = Own(ann);
  EXPECT_EQ(own.status, 404);
  EXPECT_EQ(own.ErrorCode(), "NotFoundException");
}

TEST_P(Ranks, RankByScoreIsTheFirstRowAtOrBelow) {
  // Only this player is kept, since her token makes the requests; the other two are there to be
  // found.
  Player top = RankedPlayer("top", 5000);
  RankedPlayer("thousand", 1000);
  RankedPlayer("low", 900);
  const struct {
    const char* score;
    const char* nickname;  // nullptr: no row
    const char* rank;
  } cases[] = {{"992", "low", "3"}, {"1000", "thousand", "2"}, {"999999", "top", "1"}, {"899", nullptr, ""}};
  // Nobody has 992, so the answer is the next score below it, 900 at rank 3. 1000 finds its own
  // holder, 999999 finds the top, and 899 lies under every score and finds nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    Answer answer = Send("GET", "/v1/ranks/" + kRankId + "/by-score", nullptr, top.access, {{"score", c.score}});
    ASSERT_EQ(answer.status, 200);
    if (!c.nickname) {
      EXPECT_TRUE(answer.body["rows"].empty());
      continue;
    }
    ASSERT_EQ(answer.body["rows"].size(), 1u);
    EXPECT_EQ(answer.body["rows"][0]["nickname"]["S"], c.nickname);
    EXPECT_EQ(answer.body["rows"][0]["rank"]["N"], c.rank);
  }
  // The score has no default: leaving it out is a bad request.
  EXPECT_EQ(Send("GET", "/v1/ranks/" + kRankId + "/by-score", nullptr, top.access).status, 400);
}

TEST_P(Ranks, ScorePostIsCheckedAndOnlyForOwnRow) {
  Player ann = RankedPlayer("ann", 10), bo = NewGuest();
  std::string annRow = LeaderboardRow(ann);
  // Takes the whole body, so each call below can break one part of an otherwise valid post: the
  // row's owner, the table, the score's type, the column or the row.
  auto post = [&](const Player& as, nlohmann::json body) {
    return Send("PUT", "/v1/ranks/" + kRankId + "/score", body, as.access).status;
  };
  EXPECT_EQ(post(bo, {{"table", "Leaderboard"}, {"rowInDate", annRow}, {"columns", {{"rich", 99}}}}), 403);
  EXPECT_EQ(post(ann, {{"table", "user"}, {"rowInDate", annRow}, {"columns", {{"rich", 99}}}}), 400);
  EXPECT_EQ(post(ann, {{"table", "Leaderboard"}, {"rowInDate", annRow}, {"columns", {{"rich", "99"}}}}), 400);
  EXPECT_EQ(post(ann, {{"table", "Leaderboard"}, {"rowInDate", annRow}, {"columns", nlohmann::json::object()}}), 400);
  EXPECT_EQ(post(ann, {{"table", "Leaderboard"}, {"rowInDate", "nope"}, {"columns", {{"rich", 99}}}}), 404);
  // The refused posts carried 99, more than the 10 on record, so a write that slipped through
  // would show here; a lower score would have been hidden by the best-keeps rule.
  EXPECT_EQ(Own(ann).body["rows"][0]["score"]["N"], "10");
}

TEST_P(Ranks, AnAccountWithoutNicknameIsListedWithNull) {
  // A plain guest, because RankedPlayer would give the account a nickname.
  Player ann = NewGuest();
  ASSERT_EQ(Post(ann, 42).status, 200);
  Answer list = List(ann);
  ASSERT_EQ(list.body["rows"].size(), 1u);
  // The field is present with an explicit null, so a reader can rely on finding it in each row.
  EXPECT_EQ(list.body["rows"][0]["nickname"], nlohmann::json({{"NULL", true}}));
}

// TEST_P only defines the tests; this instantiates them for the storages, and without it none of
// them would run.
BACKEND_ON_EVERY_STORAGE(Ranks);

}  // namespace
}  // namespace backend_test
