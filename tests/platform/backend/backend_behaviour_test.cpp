// What the game sees of its back-end, the same through both transports: the embedded service
// and a berrimax-server on a loopback port of the test's own. Logins, refresh and its
// rotation, linking and its conflict, nicknames, rows and their owners, the rank table,
// server time, faults and bad input.

#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "dev_id_token.h"
#include "platform/backend/backend_client.h"
#include "platform/scratch_dir.h"
#include "service_under_test.h"

namespace {

using nlohmann::json;
using platform::backend::Answer;
using platform::backend::BackendClient;
using platform::backend::ClientFiles;
using platform::backend::FederationType;

// The audience an identity token must be made out to; the Google login test shows that a token for
// another one is refused.
constexpr const char* kAudience = "berrimax-desktop.apps.berrimax.local";

// One player: a data directory of its own and a client over the service under test.
struct Player {
  // Declared before the client, so the client is destroyed while the directory it keeps its files
  // in is still there.
  ScratchDir dir;
  std::unique_ptr<BackendClient> client;
  // Tests hold players by unique_ptr, so they write (*player)-> to reach the client and player->
  // for the directory.
  BackendClient* operator->() { return client.get(); }
};

// The parameter names the transport, and each test runs once for each. An expectation that held
// for one of them alone would fail here.
class BackendBehaviour : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { StartService({}); }

  // Tests call this again to swap in a service with faults. The old service is dropped, and
  // players made earlier keep the transport they were given, so new players have to be made
  // afterwards.
  void StartService(const backend::FaultSettings& faults) {
    service = ServiceUnderTest::Make(GetParam());
    const std::string failure = service->Start(faults);
    // An empty string means the service started. The ASSERT leaves this function alone and not the
    // test that called it.
    ASSERT_EQ(failure, "");
  }

  // A player whose client is initialised over `dataDir` (a fresh one when empty).
  std::unique_ptr<Player> NewPlayer(const std::filesystem::path& dataDir = {}) {
    // The player gets a directory of its own even when dataDir is given; its client then works in
    // the other one. Passing an earlier player's path stands for the next run of the game on the
    // same device.
    auto player = std::make_unique<Player>();
    const auto folder = (dataDir.empty() ? player->dir.path() : dataDir) / "backend";
    player->client = std::make_unique<BackendClient>(service->NewTransport(), ClientFiles(folder), nullptr, nullptr);
    // Initialize answers through a callback, so the promise turns it into a wait. The callback
    // holds the promise by reference, which is sound because this function does not go on until
    // the answer is in.
    std::promise<Answer> done;
    player->client->Initialize([&](Answer a) { done.set_value(a); });
    EXPECT_TRUE(done.get_future().get().IsSuccess());
    return player;
  }
  std::unique_ptr<Player> NewGuest(const std::string& nickname = "") {
    auto player = NewPlayer();
    EXPECT_TRUE((*player)->GuestLogin("1.0.1(31)_guest").IsSuccess());
    if (!nickname.empty()) {
      EXPECT_TRUE((*player)->CreateNickname(nickname).IsSuccess());
    }
    return player;
  }
  // Posts `score` as the player's rich rank, making its Leaderboard row first when needed.
  void PostScore(Player& player, int score) {
    // A rank score is posted against a row, so the row's key is needed first. A player has at most
    // one Leaderboard row: a second post must find and reuse it, as another insert would be
    // refused.
    auto rows = player->ReadOwnRows("Leaderboard");
    std::string key;
    if (rows.IsSuccess() && !rows.Body()["rows"].empty()) {
      // Rows that are read come with column wrappers, hence the S. The answer to an insert, below,
      // gives the key as plain text.
      key = rows.Body()["rows"][0]["inDate"]["S"];
    } else {
      auto inserted = player->InsertRow("Leaderboard", {{"rich", score}});
      ASSERT_TRUE(inserted.IsSuccess()) << inserted.ToString();
      key = inserted.Body()["inDate"];
    }
    auto posted = player->UpdateRankScore(rankId, "Leaderboard", key, {{"rich", score}});
    ASSERT_TRUE(posted.IsSuccess()) << posted.ToString();
  }

  std::unique_ptr<ServiceUnderTest> service;
  // Taken from the shipped configuration, so the tests ask for the table the service is set up
  // with.
  const std::string rankId = ShippedServiceConfig().rankTableId;
};

TEST_P(BackendBehaviour, GuestKeepsItsAccountUntilItsIdentityIsDeleted) {
  auto player = NewPlayer();
  const Answer first = (*player)->GuestLogin("note");
  ASSERT_TRUE(first.IsSuccess()) << first.ToString();
  const std::string account = (*player)->AccountInDate();
  EXPECT_FALSE(account.empty());
  EXPECT_FALSE((*player)->Nickname().has_value()) << "a new guest has no nickname";
  // The second login finds the identity stored by the first and returns to the same account
  // instead of making one.
  ASSERT_TRUE((*player)->GuestLogin("note").IsSuccess());
  EXPECT_EQ((*player)->AccountInDate(), account);

  (*player)->DeleteGuestIdentity();
  ASSERT_TRUE((*player)->GuestLogin("note").IsSuccess());
  EXPECT_NE((*player)->AccountInDate(), account) << "a forgotten identity makes a new account";
}

TEST_P(BackendBehaviour, StoredSessionLogsInOnTheNextRunAndARefreshRetiresTheOldToken) {
  auto player = NewGuest("Rotor");
  const std::string account = (*player)->AccountInDate();
  const auto session = player->dir.path() / "backend" / "session.json";
  ScratchDir stale;
  std::filesystem::create_directories(stale.path() / "backend");
  // The copy has to be made before the refresh below: it keeps the refresh token that the refresh
  // uses up.
  std::filesystem::copy_file(session, stale.path() / "backend" / "session.json");

  ASSERT_TRUE((*player)->RefreshToken().IsSuccess());
  ASSERT_TRUE((*player)->UserInfo().IsSuccess()) << "the new access token works";

  // A new client over the first player's directory, so all it knows is what was stored there. It
  // must log in with the token the refresh left behind.
  auto nextRun = NewPlayer(player->dir.path());
  const Answer silent = (*nextRun)->LoginWithStoredToken();
  ASSERT_TRUE(silent.IsSuccess()) << silent.ToString();
  EXPECT_EQ((*nextRun)->AccountInDate(), account);
  EXPECT_EQ((*nextRun)->Nickname(), "Rotor");

  // This client starts from the copied session, whose token was already exchanged. Accepting it
  // would let one stored token be used twice.
  auto replay = NewPlayer(stale.path());
  const Answer refused = (*replay)->LoginWithStoredToken();
  EXPECT_TRUE(refused.IsBadAccessToken()) << "a used refresh token no longer works: " << refused.ToString();
  EXPECT_FALSE(refused.Message().empty());
}

TEST_P(BackendBehaviour, SignedOutRequestsAnswerBadAccessToken) {
  auto player = NewPlayer();
  // The player is initialised but has not logged in. All three requests are made while the list is
  // built, before the loop looks at the first answer.
  for (const Answer& answer : {(*player)->UserInfo(), (*player)->ReadOwnRows("user"), (*player)->OwnRank(rankId)}) {
    EXPECT_TRUE(answer.IsBadAccessToken()) << answer.ToString();
    EXPECT_EQ(answer.ErrorCode(), "BadUnauthorizedException");
  }
}

TEST_P(BackendBehaviour, GoogleLoginFindsOrMakesTheAccountOfItsFederationId) {
  const std::string token = DevIdToken("Ann@Example.com", kAudience);
  ASSERT_FALSE(token.empty());
  // Two players with separate directories share nothing but the token, so an equal account can
  // come only from the federation id inside it.
  auto phone = NewPlayer();
  const Answer first = (*phone)->FederationLogin(token, FederationType::Google, "1.0.1(31)_google");
  ASSERT_TRUE(first.IsSuccess()) << first.ToString();
  auto tablet = NewPlayer();
  ASSERT_TRUE((*tablet)->FederationLogin(token, FederationType::Google, "n").IsSuccess());
  EXPECT_EQ((*tablet)->AccountInDate(), (*phone)->AccountInDate());
  ASSERT_TRUE((*tablet)->UserInfo().IsSuccess());
  // The address was written with capitals in the token; the id comes back in lower case, so
  // spelling does not split an account in two.
  EXPECT_EQ((*tablet)->FederationId(), "ann@example.com");

  const struct {
    const char* name;
    std::string token;
  } refused[] = {
      {"another audience", DevIdToken("ann@example.com", "someone-else")},
      {"a forged signature", token.substr(0, token.size() - 4) + "AAAA"},
      {"not a token", "hello"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const Answer answer = (*phone)->FederationLogin(c.token, FederationType::Google, "n");
    EXPECT_FALSE(answer.IsSuccess());
    EXPECT_FALSE(answer.Message().empty());
  }
}

TEST_P(BackendBehaviour, LinkingGivesTheGuestItsGoogleIdOnceAndAConflictChangesNothing) {
  auto guest = NewGuest();
  const Answer linked = (*guest)->LinkFederation(DevIdToken("bob@example.com", kAudience), FederationType::Google);
  ASSERT_TRUE(linked.IsSuccess()) << linked.ToString();
  ASSERT_TRUE((*guest)->UserInfo().IsSuccess());
  EXPECT_EQ((*guest)->FederationId(), "bob@example.com");

  auto google = NewPlayer();
  ASSERT_TRUE(
      (*google)->FederationLogin(DevIdToken("bob@example.com", kAudience), FederationType::Google, "n").IsSuccess());
  // Logging in with the same address from a fresh directory must reach the guest's account, not
  // make another.
  EXPECT_EQ((*google)->AccountInDate(), (*guest)->AccountInDate()) << "the linked guest is that Google account";

  auto other = NewGuest();
  const Answer conflict = (*other)->LinkFederation(DevIdToken("bob@example.com", kAudience), FederationType::Google);
  EXPECT_EQ(conflict.StatusCode(), "409");
  EXPECT_FALSE(conflict.Message().empty());
  // Asks the service again instead of relying on the refused answer: the second guest must still
  // have no federation id.
  const Answer info = (*other)->UserInfo();
  EXPECT_TRUE(info.Body()["row"]["federationId"].is_null()) << info.ToString();
}

TEST_P(BackendBehaviour, NicknamesAreUniqueWithoutRegardToCaseAndInvalidOnesSayWhy) {
  auto zoe = NewGuest();
  // Checking a name does not take it, so creating the same name straight afterwards succeeds.
  EXPECT_TRUE((*zoe)->CheckNickname("Zoe").IsSuccess());
  ASSERT_TRUE((*zoe)->CreateNickname("Zoe").IsSuccess());
  EXPECT_EQ((*zoe)->Nickname(), "Zoe");

  auto other = NewGuest();
  EXPECT_EQ((*other)->CheckNickname("zoe").StatusCode(), "409");
  EXPECT_EQ((*other)->CreateNickname("ZOE").StatusCode(), "409");
  // Two characters are too few, 21 are too many, and the last name holds a control character. The
  // check refuses them with 400, apart from the 409 of a name in use.
  for (const std::string& invalid : std::vector<std::string>{"ab", std::string(21, 'x'), "bad\x01name"}) {
    const Answer answer = (*other)->CheckNickname(invalid);
    EXPECT_EQ(answer.StatusCode(), "400") << invalid;
    EXPECT_FALSE(answer.Message().empty());
  }

  // Quotes, a semicolon and a double dash would end or cut short an SQL statement if the name were
  // pasted into its text. It has to come back character for character.
  const std::string literal = "a'\";--DROP";
  ASSERT_TRUE((*other)->CreateNickname(literal).IsSuccess());
  ASSERT_TRUE((*other)->UserInfo().IsSuccess());
  EXPECT_EQ((*other)->Nickname(), literal) << "stored literally";
}

TEST_P(BackendBehaviour, EachAccountHasOneRowPerTableAndOnlyItsOwnerReadsOrWritesIt) {
  auto owner = NewGuest();
  const Answer inserted = (*owner)->InsertRow("user", {{"coin", 1000}, {"vip", 0}, {"vvip", 0}});
  ASSERT_TRUE(inserted.IsSuccess()) << inserted.ToString();
  const std::string key = inserted.Body()["inDate"];
  // A second insert is a conflict and does not overwrite; from then on the row is changed through
  // its key.
  EXPECT_EQ((*owner)->InsertRow("user", {{"coin", 5}}).StatusCode(), "409");

  ASSERT_TRUE((*owner)->UpdateRow("user", key, (*owner)->AccountInDate(), {{"coin", 1234}}).IsSuccess());
  const Answer read = (*owner)->ReadOwnRows("user");
  ASSERT_TRUE(read.IsSuccess());
  ASSERT_EQ(read.Body()["rows"].size(), 1u);
  EXPECT_EQ(read.Body()["rows"][0]["inDate"]["S"], key);
  // The plain body carries numbers as text inside their wrapper; the flattened body on the next
  // line gives a real number.
  EXPECT_EQ(read.Body()["rows"][0]["coin"]["N"], "1234");
  EXPECT_EQ(read.FlattenBody()["rows"][0]["coin"], 1234);
  EXPECT_EQ(read.FlattenBody()["rows"][0]["vip"], 0);

  auto stranger = NewGuest();
  EXPECT_TRUE((*stranger)->ReadOwnRows("user").Body()["rows"].empty());
  // The stranger names the right key and the right owner and is still refused, because rights
  // follow the session and not the account named in the request.
  EXPECT_EQ((*stranger)->UpdateRow("user", key, (*owner)->AccountInDate(), {{"coin", 1}}).StatusCode(), "403");
  EXPECT_EQ((*owner)->ReadOwnRows("user").FlattenBody()["rows"][0]["coin"], 1234) << "nothing changed";
  // For the owner, a key that matches no row is not found, which differs from the 403 of a row
  // belonging to someone else.
  EXPECT_EQ((*owner)->UpdateRow("user", "no-such-row", (*owner)->AccountInDate(), {{"coin", 1}}).StatusCode(), "404");
}

TEST_P(BackendBehaviour, RowWritesInQuickSuccessionEndWithTheLatestTotal) {
  auto player = NewGuest();
  const std::string key = (*player)->InsertRow("user", {{"coin", 0}}).Body()["inDate"];
  // The writes are queued without waiting for their answers. The values rise by one, so if an
  // older write landed after the last, the row would end below 40.
  for (int coin = 1; coin <= 40; ++coin)
    (*player)->AsyncUpdateRow("user", key, (*player)->AccountInDate(), {{"coin", coin}}, nullptr);
  (*player)->WaitForWork();
  // The read comes after WaitForWork, so no write is still on its way.
  EXPECT_EQ((*player)->ReadOwnRows("user").FlattenBody()["rows"][0]["coin"], 40);
}

TEST_P(BackendBehaviour, RanksPageWithoutGapsKeepEachBestAndBreakTiesByWhoCameFirst) {
  std::vector<std::unique_ptr<Player>> players;
  const struct {
    const char* nickname;
    int score;
  } posts[] = {{"Alpha", 500}, {"Bravo", 300}, {"Charlie", 300}, {"Delta", 100}, {"Echo", 700}};
  // The order of posting matters: Bravo reaches 300 before Charlie, and that alone decides their
  // places. It gives Echo 700, Alpha 500, Bravo 300, Charlie 300 and Delta 100.
  for (const auto& post : posts) {
    players.push_back(NewGuest(post.nickname));
    PostScore(*players.back(), post.score);
  }
  PostScore(*players[0], 50);  // lower: Alpha keeps 500

  const Answer top = (*players[0])->RankList(rankId, 2);
  ASSERT_TRUE(top.IsSuccess()) << top.ToString();
  const json page1 = top.FlattenBody();
  // The total counts all ranked players, not the two rows of this page.
  EXPECT_EQ(page1["totalCount"], 5);
  ASSERT_EQ(page1["rows"].size(), 2u);
  EXPECT_EQ(page1["rows"][0]["nickname"], "Echo");
  EXPECT_EQ(page1["rows"][0]["rank"], 1);
  EXPECT_EQ(page1["rows"][1]["nickname"], "Alpha");
  EXPECT_EQ(page1["rows"][1]["score"], 500) << "a lower post never lowers the best";

  // The last argument is the number of rows to skip, so this page starts at rank 3. Tied players
  // still get ranks of their own, 3 and 4.
  const json page2 = (*players[0])->RankList(rankId, 2, 2).FlattenBody();
  ASSERT_EQ(page2["rows"].size(), 2u);
  EXPECT_EQ(page2["rows"][0]["nickname"], "Bravo") << "ties: who reached the score first";
  EXPECT_EQ(page2["rows"][0]["rank"], 3);
  EXPECT_EQ(page2["rows"][1]["nickname"], "Charlie");
  EXPECT_EQ(page2["rows"][1]["rank"], 4);
  // Starting past the last row gives an empty page and not an error, so a list can be read on
  // until nothing comes.
  EXPECT_EQ((*players[0])->RankList(rankId, 20, 100).FlattenBody()["rows"].size(), 0u);

  // This is Delta, whose 100 is the lowest of the five.
  const json mine = (*players[3])->OwnRank(rankId).FlattenBody();
  EXPECT_EQ(mine["rows"][0]["rank"], 5);
  EXPECT_EQ(mine["rows"][0]["score"], 100);
  const json byScore = (*players[3])->RankByScore(rankId, 350).FlattenBody();
  // Echo with 700 and Alpha with 500 are above 350, so the first row that is not above it is
  // Bravo's at rank 3.
  EXPECT_EQ(byScore["rows"][0]["rank"], 3) << "the first row at or below the score";

  auto unranked = NewGuest();
  // A player who has posted no score has no rank, which is answered as not found and not as an
  // empty list.
  EXPECT_EQ((*unranked)->OwnRank(rankId).StatusCode(), "404");
  // A page of 101 rows is refused outright instead of being cut to a smaller size.
  EXPECT_EQ((*unranked)->RankList(rankId, 101).StatusCode(), "400");
  EXPECT_EQ((*unranked)->RankList("00000000-0000-0000-0000-000000000000", 20).StatusCode(), "404");
}

TEST_P(BackendBehaviour, ServerTimeIsUtcIsoText) {
  auto player = NewPlayer();
  const Answer time = (*player)->ServerTime();
  ASSERT_TRUE(time.IsSuccess());
  const std::string utc = time.Body()["utcTime"];
  // Ten characters of date, a T, twelve of time with milliseconds and the closing Z make 24.
  EXPECT_EQ(utc.size(), 24u) << utc;
  EXPECT_EQ(utc.back(), 'Z');
  EXPECT_EQ(utc.substr(0, 2), "20");
}

TEST_P(BackendBehaviour, FaultsReadAsTheirKind) {
  backend::FaultSettings maintenance;
  maintenance.maintenance = true;
  StartService(maintenance);
  // NewPlayer expects Initialize to succeed, so initialising a client must work even while the
  // service is under maintenance; the login is the first call to fail.
  auto player = NewPlayer();
  const Answer down = (*player)->GuestLogin("n");
  EXPECT_TRUE(down.IsMaintenance()) << down.ToString();
  EXPECT_EQ(down.Message(), "The server is under maintenance.");

  backend::FaultSettings errors;
  // A share of 1 turns every request into a server error, so one attempt is enough.
  errors.serverErrorShare = 1.0;
  StartService(errors);
  EXPECT_TRUE((*NewPlayer())->GuestLogin("n").IsServerError());

  backend::FaultSettings limited;
  // The limit has to leave room for the guest login in NewGuest, which is expected to succeed
  // before the loop uses up the rest.
  limited.rateLimitPerMinute = 3;
  StartService(limited);
  auto busy = NewGuest();
  Answer last;
  // Stops at the first refusal. Ten tries are well over the three a minute, and the bound keeps a
  // missing limit from looping for ever.
  for (int i = 0; i < 10 && !last.IsTooManyRequests(); ++i) last = (*busy)->UserInfo();
  EXPECT_TRUE(last.IsTooManyRequests()) << last.ToString();
}

TEST_P(BackendBehaviour, BadInputIsRefusedWithAClearAnswerAndTheServiceGoesOn) {
  // Goes through the bare transport, because BackendClient builds its own requests and could not
  // send bodies as broken as these.
  auto transport = service->NewTransport();
  ASSERT_EQ(transport->Open(), "");
  // Bodies that cannot be read are answered 400, an unknown path 404, and a known path with the
  // wrong method 405. The big body has 70000 letters against a limit of 65536 bytes.
  const struct {
    const char* name;
    backend::Request request;
    int status;
  } cases[] = {
      {"malformed JSON", {"POST", "/v1/auth/guest", {}, "", "{\"guestId\": ", ""}, 400},
      {"wrong type", {"POST", "/v1/auth/guest", {}, "", R"({"guestId": 7, "note": "n"})", ""}, 400},
      {"invalid UTF-8", {"POST", "/v1/auth/guest", {}, "", "{\"guestId\": \"\xff\xfe\", \"note\": \"n\"}", ""}, 400},
      {"over 64 KiB", {"POST", "/v1/auth/guest", {}, "", R"({"note": ")" + std::string(70000, 'x') + "\"}", ""}, 400},
      {"unknown route", {"GET", "/v1/nothing-here", {}, "", "", ""}, 404},
      {"method the route does not take", {"DELETE", "/v1/time", {}, "", "", ""}, 405},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reply = transport->Send(c.request);
    EXPECT_EQ(reply.status, c.status);
    // Each refusal must also carry an error code and a message the game can read, not just a
    // status.
    const Answer answer = Answer::FromReply(reply.status, reply.body);
    EXPECT_FALSE(answer.ErrorCode().empty()) << reply.body;
    EXPECT_FALSE(answer.Message().empty()) << reply.body;
  }
  // The bad requests went to this same service, so a good answer now shows that none of them
  // brought it down.
  EXPECT_TRUE((*NewPlayer())->ServerTime().IsSuccess());
}

// The parameter also ends the test's name, so a new transport needs a name of letters, digits or
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Transports, BackendBehaviour, ::testing::Values("embedded", "server"),
                         [](const auto& info) { return info.param; });

}  // namespace
