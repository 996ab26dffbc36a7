// What operators do to players, on every storage: a banned account's calls answer 403 with the
// reason the game shows, until it is unbanned; ending its sessions signs it out; removing a
// cheated score moves everyone below it up (also in the Redis rank index); refused receipts
// are kept with their reason; every change leaves its audit entry.
#include "backend/storage/operator_records.h"

#include "backend/backend_fixture.h"

namespace backend_test {
namespace {

using backend::storage::AuditNote;
using backend::storage::OperatorRecords;

// Takes "orderId|productId" as a genuine receipt; anything else is refused.
class PipeValidator : public backend::ReceiptValidator {
 public:
  // Cuts at the first bar: "GPA.7|coin1" gives order "GPA.7" and product "coin1". A text without a
  // bar comes back as an error, whose reason the test of refused receipts later finds in the
  // records.
  backend::Result<backend::ValidatedReceipt> Validate(const backend::ReceiptClaim& claim) override {
    size_t bar = claim.receipt.find('|');
    if (bar == std::string::npos) return backend::InvalidReceipt("The receipt is not signed by the store.");
    backend::ValidatedReceipt receipt;
    receipt.orderId = claim.receipt.substr(0, bar);
    receipt.productId = claim.receipt.substr(bar + 1);
    return receipt;
  }
};

class OperatorChanges : public OnEveryStorage {
 protected:
  // Works on the SQL store of the service that is running now, so a test that reopens the service
  // has to call this afterwards.
  OperatorRecords Records() { return OperatorRecords(service_->Storage().Sql()); }
};

TEST_P(OperatorChanges, ABannedPlayerIsRefusedWithTheReasonUntilUnbanned) {
  // Kept because the same guest signs in twice more: refused while banned, and let in after the
  // ban is lifted.
  const std::string guestId = backend::RandomHex(16);
  Player cheat = GuestLogin(guestId), honest = NewGuest();
  OperatorRecords records = Records();
  auto banned = records.Ban(cheat.inDate, "coin editing", AuditNote{"alice", "ban", cheat.inDate}, clock_->Now());
  // Two questions in one: whether the call worked, and whether it found an account to ban.
  ASSERT_TRUE(banned && *banned);
  // The token was handed out before the ban, so the ban must also take effect on tokens already in
  // use, whichever of these routes is called.
  for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
           {"GET", "/v1/account/me"}, {"GET", "/v1/tables/user/rows"}, {"GET", "/v1/ranks/" + kRankId}}) {
    Answer refused = Send(method, path, nullptr, cheat.access);
    EXPECT_EQ(refused.status, 403) << path;
    EXPECT_EQ(refused.ErrorCode(), "ForbiddenException");
    EXPECT_EQ(refused.Message(), "This account has been banned: coin editing");
  }
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, honest.access).status, 200);
  // No new tokens either: neither a refresh nor a new login of the same guest.
  Answer refresh = Send("POST", "/v1/auth/refresh", {{"refreshToken", cheat.refresh}});
  EXPECT_EQ(refresh.status, 403);
  EXPECT_EQ(refresh.Message(), "This account has been banned: coin editing");
  EXPECT_EQ(Send("POST", "/v1/auth/guest", {{"guestId", guestId}}).status, 403);

  // No account has this inDate. The call itself succeeds and the value inside is false, so an
  // unknown player is not a storage failure.
  auto noSuch = records.Ban("2000-01-01T00:00:00.000000Z-00000000", "x", AuditNote{"alice", "ban", "x"}, clock_->Now());
  ASSERT_TRUE(noSuch);
  EXPECT_FALSE(*noSuch);
  auto unbanned = records.Unban(cheat.inDate, AuditNote{"alice", "unban", cheat.inDate}, clock_->Now());
  ASSERT_TRUE(unbanned && *unbanned);
  // The refused refresh used up its session; the player signs in again, as the game does.
  Player back = GuestLogin(guestId);
  // The same inDate shows that the guest gets the old account back and not a new one.
  EXPECT_EQ(back.inDate, cheat.inDate);
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, back.access).status, 200);

  auto audit = records.RecentAudit(10);
  ASSERT_TRUE(audit);
  ASSERT_EQ(audit->size(), 2u);  // the ban of no account changed nothing and left no entry
  // The newest entry comes first, so the unban is at 0 and the ban before it at 1.
  EXPECT_EQ((*audit)[0].action, "unban");
  EXPECT_EQ((*audit)[0].before, "banned: coin editing");
  EXPECT_EQ((*audit)[0].after, "not banned");
  EXPECT_EQ((*audit)[1].operatorName, "alice");
  EXPECT_EQ((*audit)[1].before, "not banned");
  EXPECT_EQ((*audit)[1].target, cheat.inDate);
}

TEST_P(OperatorChanges, EndingSessionsSignsThePlayerOutEverywhere) {
  Player ann = NewGuest();
  // The refresh carries ann's session on instead of adding another, which is why one ended session
  // is expected below although she was given tokens twice.
  Answer again = Send("POST", "/v1/auth/refresh", {{"refreshToken", ann.refresh}});
  ASSERT_EQ(again.status, 200);
  Player second = NewGuest();
  auto ended = Records().EndSessions(ann.inDate, AuditNote{"alice", "end sessions", ann.inDate}, clock_->Now());
  ASSERT_TRUE(ended);
  EXPECT_EQ(*ended, 1);
  // The newest tokens are tried, as the old refresh token is already used up. Access and refresh
  // must both fail, while the other player stays signed in.
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, again.body["accessToken"]).status, 401);
  EXPECT_EQ(Send("POST", "/v1/auth/refresh", {{"refreshToken", again.body["refreshToken"]}}).status, 401);
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, second.access).status, 200);
}

TEST_P(OperatorChanges, RemovingACheatedScoreMovesEveryoneBelowUp) {
  Player cheat = RankedPlayer("Cheater", 999999);
  Player ann = RankedPlayer("Ann", 500);
  Player bo = RankedPlayer("Bob", 300);
  // The scores 999999, 500 and 300 put Ann second. Once the first is gone she must be first and
  // Bob second.
  ASSERT_EQ(Send("GET", "/v1/ranks/" + kRankId + "/me", nullptr, ann.access).body["rows"][0]["rank"]["N"], "2");
  // Called on the storage itself and not on OperatorRecords, which is given only the SQL side,
  // since the rank index has to lose the score too.
  auto removed = service_->Storage().RemoveRankScore(kRankId, cheat.inDate);
  ASSERT_TRUE(removed);
  EXPECT_EQ(*removed, backend::storage::WriteOutcome::Done);
  Answer page = Send("GET", "/v1/ranks/" + kRankId, nullptr, bo.access, {{"limit", "10"}});
  ASSERT_EQ(page.status, 200) << page.body.dump();
  EXPECT_EQ(page.body["totalCount"], 2);
  EXPECT_EQ(page.body["rows"][0]["nickname"]["S"], "Ann");
  EXPECT_EQ(Send("GET", "/v1/ranks/" + kRankId + "/me", nullptr, ann.access).body["rows"][0]["rank"]["N"], "1");
  EXPECT_EQ(Send("GET", "/v1/ranks/" + kRankId + "/me", nullptr, bo.access).body["rows"][0]["rank"]["N"], "2");
  auto again = service_->Storage().RemoveRankScore(kRankId, cheat.inDate);
  ASSERT_TRUE(again);
  // Removing a score that is already gone is an outcome of its own and not an error, so the call
  // can be repeated.
  EXPECT_EQ(*again, backend::storage::WriteOutcome::NotFound);
}

TEST_P(OperatorChanges, RefusedReceiptsAreKeptWithTheirReasonAndCreditedOnesListed) {
  // The old service has to be gone before the new one opens. The assignment alone would build the
  // new one first, while the old one still held the storage.
  service_.reset();
  service_ = OpenService(TestConfig(), std::make_unique<PipeValidator>());
  Player ann = NewGuest();
  Player bo = NewGuest();
  ASSERT_EQ(Send("POST", "/v1/receipts/google", {{"receipt", "GPA.7|coin1"}}, ann.access).status, 200);
  ASSERT_EQ(Send("POST", "/v1/receipts/google", {{"receipt", "GPA.7|coin1"}}, ann.access).status, 200)
      << "the buyer's repeat claim is the same success, not a refusal";
  // The same order from another account is a conflict, while the buyer's own repeat above was a
  // success. Only this claim is kept as a refusal for bo.
  ASSERT_EQ(Send("POST", "/v1/receipts/google", {{"receipt", "GPA.7|coin1"}}, bo.access).status, 409);
  ASSERT_EQ(Send("POST", "/v1/receipts/google", {{"receipt", "forged"}}, ann.access).status, 400);
  auto refusals = Records().RecentRefusals(ann.inDate, 10);
  ASSERT_TRUE(refusals);
  // Ann sent three claims, and only "forged" was refused, so her list has one entry.
  ASSERT_EQ(refusals->size(), 1u);
  EXPECT_EQ((*refusals)[0].errorCode, "InvalidReceipt");
  EXPECT_EQ((*refusals)[0].reason, "The receipt is not signed by the store.");
  auto others = Records().RecentRefusals(bo.inDate, 10);
  ASSERT_TRUE(others);
  ASSERT_EQ(others->size(), 1u);
  EXPECT_EQ((*others)[0].errorCode, "ReceiptAlreadyUsed");
  auto purchases = Records().RecentPurchases("", 10);
  ASSERT_TRUE(purchases);
  // GPA.7 was claimed three times but credited once, to ann, who claimed it first.
  ASSERT_EQ(purchases->size(), 1u);
  EXPECT_EQ((*purchases)[0].orderId, "GPA.7");
  EXPECT_EQ((*purchases)[0].ownerInDate, ann.inDate);
}

TEST_P(OperatorChanges, PlayersAreFoundByNicknameAccountIdOrEmail) {
  Player ann = RankedPlayer("Annabel", 10);
  Answer google =
      Send("POST", "/v1/auth/federation", {{"provider", "google"}, {"idToken", GoogleToken("Bo.Smith@example.com")}});
  ASSERT_EQ(google.status, 200) << google.body.dump();
  // A nickname that holds both LIKE wildcards, for the queries below that must take them as plain
  // characters.
  RankedPlayer("100%_sure", 5);
  OperatorRecords records = Records();
  struct Case {
    std::string query;
    size_t found;
  };
  // As a LIKE pattern "1_0" would match the start of "100%_sure", so finding nothing shows that
  // the underscore is taken literally. "%" finds nothing either, although that name contains one,
  // so a match has to begin at the start of the text.
  for (const Case& c : std::vector<Case>{{"anna", 1},
                                         {"ANNABEL", 1},
                                         {ann.inDate, 1},
                                         {"bo.smith@", 1},
                                         {"100%", 1},
                                         {"1_0", 0},
                                         {"%", 0},
                                         {"nobody", 0}}) {
    auto found = records.SearchAccounts(c.query, 10);
    ASSERT_TRUE(found) << c.query;
    EXPECT_EQ(found->size(), c.found) << c.query;
  }
}

BACKEND_ON_EVERY_STORAGE(OperatorChanges);

}  // namespace
}  // namespace backend_test
