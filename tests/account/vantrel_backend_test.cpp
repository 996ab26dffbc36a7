// The cloud row and the rich rank: which requests each wallet change sends, for a guest and
// for a Google account, and the token refresh rule.

#include <gtest/gtest.h>

#include "account/LoginPanel.h"
#include "account/VantrelBackEndCloudRow.h"
#include "account/account_scene.h"
#include "foundation/GameProperty.h"
#include "ui/UIController.h"

namespace {

using Names = std::vector<std::string>;

TEST_F(BackEndTest, GuestAccountsKeepNoCloudRowButAreRanked) {
  // Both forms are tried, the one for a single column and the one for the whole wallet, since each
  // has to stop for a guest by itself.
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::COIN, 1200);
  backEnd->UpdateGameDB(1200, 0, 0);
  Settle();
  EXPECT_TRUE(backend->CallNames().empty());

  // The stored score of 1100 is below the 1200 posted, so the post goes out, addressed with the
  // row key that the read brought.
  backend->Script("ReadOwnRows", RowsAnswer("lb-1", {{"rich", 1100}}));
  backEnd->UpdateRichKingRank(1200);
  Settle();
  EXPECT_EQ(backend->CallNames(), (Names{"ReadOwnRows", "UpdateRankScore"}));
  EXPECT_EQ(backend->LastArguments("ReadOwnRows")["table"], "Leaderboard");
  EXPECT_EQ(backend->LastArguments("UpdateRankScore"), (nlohmann::json{{"rankId", VantrelBackEnd::RankTableId()},
                                                                       {"table", "Leaderboard"},
                                                                       {"rowInDate", "lb-1"},
                                                                       {"columns", {{"rich", 1200}}}}));
  // Takes the score that was read, not the one just posted: 1100, although 1200 went out.
  EXPECT_EQ(VantrelBackEnd::bestScore.load(), 1100);
  EXPECT_TRUE(Logged("success rankd update"));
}

TEST_F(BackEndTest, RankPostsAnEqualScoreButNeverALowerOne) {
  // Equal, one below and one above the stored score, to fix the boundary: a post is held back when
  // it is lower than what is stored, and 1500 against 1500 is still sent.
  const struct {
    int stored, posted;
    bool sent;
  } cases[] = {{1500, 1500, true}, {1500, 1499, false}, {1500, 1501, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.posted);
    // Calls pile up over the loop, so they are cleared for the count to belong to this case alone.
    backend->ClearCalls();
    backend->Script("ReadOwnRows", RowsAnswer("lb-1", {{"rich", c.stored}}));
    backEnd->UpdateRichKingRank(c.posted);
    Settle();
    EXPECT_EQ(backend->CallCount("UpdateRankScore"), c.sent ? 1 : 0);
    EXPECT_EQ(VantrelBackEnd::bestScore.load(), c.stored);
  }
}

TEST_F(BackEndTest, FirstRankPostOfANewAccountInsertsThenPosts) {
  // The value is static and outlives an account. At 5000 it is above the 1000 posted below, so the
  // test fails if a leftover best score can hold back the first post of an account without a row.
  VantrelBackEnd::bestScore = 5000;  // whatever it held
  backend->Script("ReadOwnRows", NoRows());
  backend->Script("InsertRow", Inserted("lb-new"));
  backEnd->UpdateRichKingRank(1000);
  Settle();
  EXPECT_EQ(backend->CallNames(), (Names{"ReadOwnRows", "InsertRow", "UpdateRankScore"}));
  EXPECT_EQ(backend->LastArguments("InsertRow")["columns"], (nlohmann::json{{"rich", 1000}}));
  // The post uses the key returned by the insert; no second read is made to find it.
  EXPECT_EQ(backend->LastArguments("UpdateRankScore")["rowInDate"], "lb-new");
}

TEST_F(BackEndTest, AFailedRankPostIsOnlyLogged) {
  // 20 beats the stored 10, so the post is really sent and it is the post that fails, not the
  // comparison that stops it.
  backend->Script("ReadOwnRows", RowsAnswer("lb-1", {{"rich", 10}}));
  backend->Script("UpdateRankScore", Answer::Failure("500", "InternalServerErrorException", "oops"));
  backEnd->UpdateRichKingRank(20);
  Settle();
  EXPECT_TRUE(Logged("fail rank update: "));
}

TEST_F(BackEndTest, GoogleAccountWithoutARowInsertsTheFirstColumnThenUpdates) {
  SignInWithGoogle();
  backend->Script("ReadOwnRows", NoRows());
  backend->Script("InsertRow", Inserted("user-1"));
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::COIN, 992);
  Settle();
  EXPECT_EQ(backend->CallNames(), (Names{"ReadOwnRows", "InsertRow"}));
  // The new row carries just the column that changed; the other two are not filled in with zeros.
  EXPECT_EQ(backend->LastArguments("InsertRow"), (nlohmann::json{{"table", "user"}, {"columns", {{"coin", 992}}}}));
  EXPECT_EQ(VantrelBackEnd::userRowIndate(), "user-1");

  // The key is known from the insert, so the second change goes straight to UpdateRow without
  // another read. It again names one column, which leaves the coin value in the row alone.
  backend->ClearCalls();
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::VVIP, 2);
  Settle();
  EXPECT_EQ(backend->CallNames(), (Names{"UpdateRow"}));
  EXPECT_EQ(
      backend->LastArguments("UpdateRow"),
      (nlohmann::json{{"table", "user"}, {"inDate", "user-1"}, {"ownerInDate", "acct-1"}, {"columns", {{"vvip", 2}}}}));
}

TEST_F(BackEndTest, GoogleAccountWithARowLearnsItsKeyOnceThenUpdatesDirectly) {
  SignInWithGoogle();
  // The coin value of 50 in the row is not taken over or written back: the update that follows
  // carries vip alone.
  backend->Script("ReadOwnRows", RowsAnswer("user-9", {{"coin", 50}}));
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::VIP, 4);
  Settle();
  EXPECT_EQ(backend->CallNames(), (Names{"ReadOwnRows", "UpdateRow"}));
  EXPECT_EQ(backend->LastArguments("UpdateRow")["inDate"], "user-9");
  EXPECT_EQ(backend->LastArguments("UpdateRow")["columns"], (nlohmann::json{{"vip", 4}}));
  backend->ClearCalls();
  backEnd->UpdateGameDB(static_cast<VantrelBackEnd::GameDbType>(7), 10);  // any other: "coin"
  Settle();
  EXPECT_EQ(backend->CallNames(), (Names{"UpdateRow"}));
  EXPECT_EQ(backend->LastArguments("UpdateRow")["columns"], (nlohmann::json{{"coin", 10}}));
}

TEST_F(BackEndTest, LinkingMakesTheRowWithTheWholeWalletOrOnlyLearnsIt) {
  SignInWithGoogle();
  backend->Script("ReadOwnRows", NoRows());
  backend->Script("InsertRow", Inserted("user-2"));
  // The arguments are coin, vip and vvip in that order, and the three different values would show
  // any two being swapped.
  backEnd->UpdateGameDB(1500, 2, 1);
  Settle();
  EXPECT_EQ(backend->LastArguments("InsertRow")["columns"], (nlohmann::json{{"coin", 1500}, {"vip", 2}, {"vvip", 1}}));
  // Known now: the three-value form does nothing more.
  backend->ClearCalls();
  backEnd->UpdateGameDB(1, 1, 1);
  Settle();
  EXPECT_TRUE(backend->CallNames().empty());

  // Replacing the stored key makes the lookup run again, this time against an account that has a
  // row. The read is then the one call made: the 1, 1, 1 passed in must not overwrite the wallet
  // in that row.
  VantrelBackEnd::SetUserRowIndate("");
  backend->Script("ReadOwnRows", RowsAnswer("user-3"));
  backEnd->UpdateGameDB(1, 1, 1);
  Settle();
  EXPECT_EQ(backend->CallNames(), (Names{"ReadOwnRows"}));
  EXPECT_EQ(VantrelBackEnd::userRowIndate(), "user-3");
}

// A write that fails for a passing reason is tried again, waiting twice as long each time, and
// carries the latest totals when it goes; once acknowledged nothing more is sent.
TEST_F(BackEndTest, AFailedCloudWriteIsTriedAgainWithTheLatestTotalsUntilAcknowledged) {
  SignInWithGoogle();
  VantrelBackEnd::SetUserRowIndate("user-1");
  // A server error and a request that never got through both count as passing reasons, so the
  // third attempt is the first to be acknowledged.
  backend->Script("UpdateRow", Answer::Failure("500", "InternalServerErrorException", "oops"));
  backend->Script("UpdateRow", Answer::ClientRequestFailed());
  backend->Script("UpdateRow", Answer::Success());
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::COIN, 900);
  Settle();
  EXPECT_EQ(backend->CallCount("UpdateRow"), 1);
  // Both changes arrive while the 900 is waiting to be sent again. The new coin value replaces the
  // old one and vip joins it, so one request carries 800 and 3 and the 900 is never repeated.
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::COIN, 800);
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::VIP, 3);
  Settle();
  EXPECT_EQ(backend->CallCount("UpdateRow"), 1) << "waits for its retry time";
  RunFor(1.0);
  Settle();
  ASSERT_EQ(backend->CallCount("UpdateRow"), 2);
  EXPECT_EQ(backend->LastArguments("UpdateRow")["columns"], (nlohmann::json{{"coin", 800}, {"vip", 3}}));
  // The second wait lies between the two checks: nothing has gone 1.5 seconds after the second
  // attempt, and the third has gone after 2.5. That fits a wait of 2 seconds after a first one of
  // 1.
  RunFor(1.5);
  EXPECT_EQ(backend->CallCount("UpdateRow"), 2) << "then twice as long";
  RunFor(1.0);
  Settle();
  EXPECT_EQ(backend->CallCount("UpdateRow"), 3);
  // The second attempt failed, so its columns were still owed and go out again unchanged.
  EXPECT_EQ(backend->LastArguments("UpdateRow")["columns"], (nlohmann::json{{"coin", 800}, {"vip", 3}}));
  // Far longer than the waits above, so a retry still pending after the success would show up as a
  // fourth call.
  RunFor(120);
  EXPECT_EQ(backend->CallCount("UpdateRow"), 3);
  EXPECT_TRUE(CloudRow::Instance().Unacknowledged().empty());
}

TEST_F(BackEndTest, AWriteTheRowRefusesIsDroppedWithAnErrorLine) {
  SignInWithGoogle();
  VantrelBackEnd::SetUserRowIndate("user-1");
  // A 400 is final, unlike the 500 and 503 in the tests around it: the same columns would be
  // refused again, so the write is given up. The long run below leaves ample time for a retry that
  // must not come.
  backend->Script("UpdateRow", Answer::Failure("400", "BadParameterException", "bad column"));
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::COIN, 900);
  RunFor(120);
  EXPECT_EQ(backend->CallCount("UpdateRow"), 1);
  EXPECT_TRUE(Logged("the cloud wallet refused the write"));
}

// Quitting while a write waits for its retry writes the last totals at once.
TEST_F(BackEndTest, QuittingWritesTheLastTotals) {
  SignInWithGoogle();
  VantrelBackEnd::SetUserRowIndate("user-1");
  backend->Script("UpdateRow", Answer::Failure("503", "ServiceUnavailable", "maintenance"));
  backend->Script("UpdateRow", Answer::Success());
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::COIN, 700);
  Settle();
  // Joins the coin write that failed and is waiting, so the last request has to carry both
  // columns.
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::VVIP, 4);
  // There is no Settle after this call: the write must already have been made when it returns,
  // since no further frame can be counted on while quitting.
  backEnd->OnApplicationQuit();
  EXPECT_EQ(backend->CallCount("UpdateRow"), 2);
  EXPECT_EQ(backend->LastArguments("UpdateRow")["columns"], (nlohmann::json{{"coin", 700}, {"vvip", 4}}));
}

// The first session of a new Google account: the e-mail is known at once and the row is made
// from the wallet; an account that has a row only has its key learnt.
TEST_F(BackEndTest, AGoogleSessionMakesItsRowInTheSameSession) {
  // Changing the wallet may send requests of its own, so they are settled and cleared before the
  // session starts and the list of calls below holds the session's alone.
  GameProperty::Instance()->SetCoin(4321, false);
  Settle();
  backend->ClearCalls();
  backend->Script("ReadOwnRows", NoRows());
  backend->Script("InsertRow", Inserted("user-new"));
  VantrelBackEnd::OnGoogleSession(Answer::Success({{"inDate", "acct-1"}, {"federationId", "cara@example.com"}}));
  // Checked before Settle, because the address comes from the session answer itself and must not
  // wait for the row requests.
  EXPECT_EQ(LoginPanel::accountEmail(), std::optional<std::string>("cara@example.com"));
  Settle();
  EXPECT_EQ(backend->CallNames(), (Names{"ReadOwnRows", "InsertRow"}));
  EXPECT_EQ(backend->LastArguments("InsertRow")["columns"], (nlohmann::json{{"coin", 4321}, {"vip", 0}, {"vvip", 0}}));
  EXPECT_EQ(VantrelBackEnd::userRowIndate(), "user-new");

  backend->ClearCalls();
  // Stands for another account signing in: the key of the last row is replaced, so the session has
  // to look up its own. The row found is left as it is, with no write of the local 4321 over its
  // 9.
  VantrelBackEnd::SetUserRowIndate("");
  backend->Script("ReadOwnRows", RowsAnswer("user-old", {{"coin", 9}}));
  VantrelBackEnd::OnGoogleSession(Answer::Success({{"inDate", "acct-2"}, {"federationId", "dan@example.com"}}));
  Settle();
  EXPECT_EQ(backend->CallNames(), (Names{"ReadOwnRows"}));
  EXPECT_EQ(VantrelBackEnd::userRowIndate(), "user-old");
}

TEST_F(BackEndTest, NothingIsSentBeforeTheClientIsInitialised) {
  backend->SetInitialized(false);
  // Signed in with Google so that the missing initialisation is what holds the calls back, not the
  // rule for guests.
  SignInWithGoogle();
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::COIN, 1);
  backEnd->UpdateGameDB(1, 1, 1);
  backEnd->UpdateRichKingRank(1);
  Settle();
  EXPECT_TRUE(backend->CallNames().empty());
}

TEST_F(BackEndTest, ABadTokenOnAnInsertRefreshesExactlyOnce) {
  SignInWithGoogle();
  backend->Script("ReadOwnRows", NoRows());
  backend->Script("InsertRow", BadToken());
  // The refresh fails as well, which tempts a loop of insert and refresh; the count of one shows
  // that it ends there. The row key also stays unset, since the insert never gave one.
  backend->Script("RefreshToken", Answer::Failure("503", "ServiceUnavailable", "maintenance"));
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::COIN, 5);
  Settle();
  EXPECT_EQ(backend->CallCount("RefreshToken"), 1);
  EXPECT_EQ(VantrelBackEnd::userRowIndate(), "");
}

TEST_F(BackEndTest, ABadTokenOnAQueuedReadRefreshesOffTheMainThread) {
  SignInWithGoogle();
  // The read is refused, so neither an insert nor an update may follow it: without an answer it is
  // not known whether the account has a row.
  backend->Script("ReadOwnRows", BadToken());
  backEnd->UpdateGameDB(VantrelBackEnd::GameDbType::COIN, 5);
  Settle();
  EXPECT_EQ(backend->CallNames(), (Names{"ReadOwnRows", "RefreshToken"}));
}

// The refresh rule, attempt by attempt. Only a refusal that needs a new login shows the
// login panel again.
TEST_F(BackEndTest, RefreshRule) {
  engine::GameObject* panelObject = MakeObject("LoginPanel");
  auto* loginPanel = panelObject->AddComponent<LoginPanel>();
  panelObject->SetActive(false);
  auto* hub = MakeObject("UIController")->AddComponent<UIController>();
  // Set before the Step below, so that the hub already has its panel when its first frame runs.
  hub->loginPanel = loginPanel;
  Step();
  panelObject->SetActive(false);  // the hub showed it when it was created

  const struct {
    const char* name;
    std::vector<Answer> answers;
    // The limit handed to RefreshAccessToken, not the number of calls expected. With a limit of 3,
    // maintenance, too many requests and a refused token each stop after 1 call, while a server
    // error with a limit of 2 goes on to the second and succeeds.
    int repeats;
    bool result;
    int attempts;
    // Expected for both the login panel and the log line, which have to appear together or not at
    // all. The one case that sets it stands last, so no earlier case can find its log line.
    bool backToLogin;
  } cases[] = {
      {"success", {Answer::Success()}, 1, true, 1, false},
      {"client failure, once", {Answer::ClientRequestFailed()}, 1, false, 1, false},
      {"server error then success",
       {Answer::Failure("500", "InternalServerErrorException", "x"), Answer::Success()},
       2,
       true,
       2,
       false},
      {"maintenance", {Answer::Failure("503", "ServiceUnavailable", "m")}, 3, false, 1, false},
      {"too many requests", {Answer::Failure("429", "TooManyRequestException", "slow")}, 3, false, 1, false},
      {"refresh token refused", {BadToken()}, 3, false, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected attempts are counted per case, so the client is reset before new answers are
    // queued.
    TearDownClient();
    for (const Answer& a : c.answers) backend->Script("RefreshToken", a);
    EXPECT_EQ(VantrelBackEnd::RefreshAccessToken(c.repeats), c.result);
    EXPECT_EQ(backend->CallCount("RefreshToken"), c.attempts);
    // A refresh that is refused shows the panel by way of the scene, so a frame is run before
    // looking.
    Step();
    EXPECT_EQ(panelObject->activeSelf(), c.backToLogin);
    EXPECT_EQ(Logged(VantrelBackEnd::kBackToLoginLog), c.backToLogin);
    // The last case leaves the panel showing; hiding it each time round lets every case start from
    // the same state.
    panelObject->SetActive(false);
  }
}

}  // namespace
