// Game-data rows: one per account per table, typed columns, only the owner reads and writes.
#include "backend/backend_fixture.h"

namespace backend_test {
namespace {

// The tests write rows through the table routes and read them back, where each value comes wrapped
// with its type: text as {"S": "..."} and numbers as {"N": "..."}, with the digits as text. A row
// is addressed by the inDate its insert returned.
class Rows : public OnEveryStorage {};

TEST_P(Rows, InsertReadUpdateOwnRow) {
  Player ann = NewGuest();
  // An account with no row yet gets 200 and an empty list, not a 404.
  Answer empty = Send("GET", "/v1/tables/user/rows", nullptr, ann.access);
  ASSERT_EQ(empty.status, 200);
  EXPECT_TRUE(empty.body["rows"].empty());

  Answer inserted = Send("POST", "/v1/tables/user/rows", {{"columns", {{"coin", 1000}}}}, ann.access);
  ASSERT_EQ(inserted.status, 200);
  std::string inDate = inserted.body["inDate"];
  // The update overwrites a column that was set and adds one that was not, and the negative value
  // shows that columns are signed.
  Answer updated = Send("PUT", "/v1/tables/user/rows/" + inDate,
                        {{"ownerInDate", ann.inDate}, {"columns", {{"vip", 3}, {"coin", -5}}}}, ann.access);
  EXPECT_EQ(updated.status, 200) << updated.body.dump();

  Answer read = Send("GET", "/v1/tables/user/rows", nullptr, ann.access);
  ASSERT_EQ(read.body["rows"].size(), 1u);
  const nlohmann::json& row = read.body["rows"][0];
  EXPECT_EQ(row["inDate"], nlohmann::json({{"S", inDate}}));
  EXPECT_EQ(row["owner_inDate"], nlohmann::json({{"S", ann.inDate}}));
  EXPECT_EQ(row["coin"], nlohmann::json({{"N", "-5"}}));
  EXPECT_EQ(row["vip"], nlohmann::json({{"N", "3"}}));
  // A column without a value is left out of the answer instead of being shown as zero.
  EXPECT_FALSE(row.contains("vvip"));  // never written
}

TEST_P(Rows, SecondInsertIs409AndTheFirstRowStays) {
  Player ann = NewGuest();
  ASSERT_EQ(Send("POST", "/v1/tables/user/rows", {{"columns", {{"coin", 1}}}}, ann.access).status, 200);
  Answer again = Send("POST", "/v1/tables/user/rows", {{"columns", {{"coin", 2}}}}, ann.access);
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.ErrorCode(), "DuplicatedParameterException");
  Answer read = Send("GET", "/v1/tables/user/rows", nullptr, ann.access);
  ASSERT_EQ(read.body["rows"].size(), 1u);
  // Still the first value, so the refused insert did not act as an update.
  EXPECT_EQ(read.body["rows"][0]["coin"]["N"], "1");
  // The other table is separate.
  EXPECT_EQ(Send("POST", "/v1/tables/Leaderboard/rows", {{"columns", {{"rich", 1}}}}, ann.access).status, 200);
}

TEST_P(Rows, OthersRowsAreNeitherReadNorWritten) {
  Player ann = NewGuest(), bo = NewGuest();
  std::string annRow = Send("POST", "/v1/tables/user/rows", {{"columns", {{"coin", 7}}}}, ann.access).body["inDate"];
  EXPECT_TRUE(Send("GET", "/v1/tables/user/rows", nullptr, bo.access).body["rows"].empty());

  // Bo names himself as owner of Ann's row, then below names Ann while signed in as himself. Both
  // must fail: the body's owner has to fit the row, and the signed-in account has to be that
  // owner.
  Answer asOwner = Send("PUT", "/v1/tables/user/rows/" + annRow,
                        {{"ownerInDate", bo.inDate}, {"columns", {{"coin", 0}}}}, bo.access);
  EXPECT_EQ(asOwner.status, 403);
  EXPECT_EQ(asOwner.ErrorCode(), "ForbiddenException");
  Answer claimingAnn = Send("PUT", "/v1/tables/user/rows/" + annRow,
                            {{"ownerInDate", ann.inDate}, {"columns", {{"coin", 0}}}}, bo.access);
  EXPECT_EQ(claimingAnn.status, 403);
  EXPECT_EQ(Send("GET", "/v1/tables/user/rows", nullptr, ann.access).body["rows"][0]["coin"]["N"], "7");

  // The key has the right form but belongs to no row, which gives 404, unlike the 403 for a row
  // that exists under another owner.
  EXPECT_EQ(
      Send("PUT", "/v1/tables/user/rows/2026-01-01T00:00:00.000000Z-00000000", {{"columns", {{"coin", 1}}}}, ann.access)
          .status,
      404);
}

TEST_P(Rows, ColumnsAreTyped) {
  Player ann = NewGuest();
  // The accepted case must stay last. All cases insert for the same account, so a stored row would
  // turn any later insert into a 409; its 200 also proves that none of the refused bodies left a
  // row behind. The limits are tested one step outside the signed 32-bit range, 2147483648 and
  // -2147483649, and at its top, 2147483647.
  const struct {
    const char* name;
    nlohmann::json body;
    int status;
  } cases[] = {
      {"text value", {{"columns", {{"coin", "1000"}}}}, 400},
      {"fraction", {{"columns", {{"coin", 1.5}}}}, 400},
      {"above 32 bits", {{"columns", {{"coin", 2147483648LL}}}}, 400},
      {"below 32 bits", {{"columns", {{"coin", -2147483649LL}}}}, 400},
      {"unknown column", {{"columns", {{"gems", 1}}}}, 400},
      {"columns not an object", {{"columns", {1, 2}}}, 400},
      {"no columns", nlohmann::json::object(), 400},
      {"largest", {{"columns", {{"coin", 2147483647}}}}, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer = Send("POST", "/v1/tables/user/rows", c.body, ann.access);
    EXPECT_EQ(answer.status, c.status) << answer.body.dump();
    if (c.status == 400) {
      EXPECT_EQ(answer.ErrorCode(), "BadParameterException");
    }
  }
  // An unknown table is a 404, while an unknown column in a known table is a 400.
  EXPECT_EQ(Send("GET", "/v1/tables/gems/rows", nullptr, ann.access).status, 404);
}

TEST_P(Rows, InDatesSortInTheOrderTheyWereMadeEvenOnAStillClock) {
  std::vector<std::string> inDates;
  for (int i = 0; i < 5; ++i) {
    Player player = NewGuest();
    inDates.push_back(player.inDate);
  }
  // Plain string comparison is enough because the time comes first in fixed-width fields; with
  // equal times the part after the dash decides.
  EXPECT_TRUE(std::is_sorted(inDates.begin(), inDates.end()));
  // is_sorted accepts equal neighbours, so the set is needed to show that no two are the same.
  EXPECT_EQ(std::set<std::string>(inDates.begin(), inDates.end()).size(), inDates.size());
  // The first 28 characters run through the dash after the Z, which leaves out the part that
  // varies.
  EXPECT_EQ(inDates[0].substr(0, 28), "2026-12-24T21:05:00.000000Z-");
}

BACKEND_ON_EVERY_STORAGE(Rows);

}  // namespace
}  // namespace backend_test
