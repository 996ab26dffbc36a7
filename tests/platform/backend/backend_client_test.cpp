// The back-end client over a scripted transport: the requests each operation sends, the
// session and guest identity it keeps in the data directory, and what it keeps out of
// answers and the log.

#include "platform/backend/backend_client.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <future>
#include <sstream>

#include "engine/core/log.h"
#include "platform/backend/scripted_transport.h"
#include "platform/scratch_dir.h"

namespace {

using nlohmann::json;
using platform::backend::Answer;
using platform::backend::BackendClient;
using platform::backend::ClientFiles;
using platform::backend::FederationType;
using platform::backend::TransportReply;

// Builds the 200 reply used for both logins and refreshes. Without a nickname argument the field
// is sent as JSON null, as for an account that has not chosen one.
TransportReply Tokens(const std::string& access, const std::string& refresh, json nickname = nullptr) {
  return {200,
          json{{"accessToken", access},
               {"refreshToken", refresh},
               {"inDate", "account-1"},
               {"nickname", nickname},
               {"federationId", nullptr}}
              .dump(),
          ""};
}

// Each test gets its own scratch directory, log and scripted transport. Clients made within one
// test share the directory, so a second client sees what the first left on disk, as a later run of
// the game would.
class BackendClientTest : public ::testing::Test {
 protected:
  // Capture starts before any client exists, so the tests can search for whatever a client logs
  // from its construction on.
  void SetUp() override { log.StartCapture(); }

  // The client owns the transport; the fixture keeps only a plain pointer for scripting replies
  // and reading requests. Each call points `transport` at the newest client's transport, so
  // replies scripted for an earlier client do not carry over.
  std::unique_ptr<BackendClient> MakeClient() {
    auto owned = std::make_unique<ScriptedTransport>();
    transport = owned.get();
    return std::make_unique<BackendClient>(std::move(owned), ClientFiles(dir.path() / "backend"), nullptr, &log);
  }
  // A missing file reads as an empty string, which then fails a text comparison or makes
  // json::parse throw.
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(dir.path() / "backend" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  unsigned FileMode(const std::string& name) const {
    // The structure starts zeroed, so a failed stat gives mode 0, which cannot match the expected
    // 0600.
    struct stat info {};
    ::stat((dir.path() / "backend" / name).c_str(), &info);
    // The mask keeps the nine permission bits and drops the file type, which st_mode also carries.
    return info.st_mode & 0777;
  }
  // Blocking initialise, as the queue or a worker would run it.
  void Initialize(BackendClient& c) {
    // The callback refers to this local promise, so the function must not return before the answer
    // has arrived; get() below ensures that.
    std::promise<Answer> done;
    c.Initialize([&](Answer a) { done.set_value(a); });
    // A failed ASSERT here leaves only this helper: the test is marked as failed but its remaining
    // lines still run.
    ASSERT_TRUE(done.get_future().get().IsSuccess());
  }

  ScratchDir dir;
  engine::Log log;
  // Not owned: valid only while the client made last is alive.
  ScriptedTransport* transport = nullptr;
};

// One login is followed through all its effects: the request sent, the two files written, the
// answer handed to the caller, the account details held in memory and the token put on the next
// request.
TEST_F(BackendClientTest, GuestLoginMakesAKeptIdentityAndAKeptSessionReadableByTheOwnerOnly) {
  auto client = MakeClient();
  transport->Answer([](const backend::Request&) { return Tokens("access-1", "refresh-1", "Zoe"); });
  const Answer answer = client->GuestLogin("1.0.1(31)_note");
  ASSERT_TRUE(answer.IsSuccess()) << answer.ToString();

  const auto sent = transport->Requests().at(0);
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.path, "/v1/auth/guest");
  const json body = json::parse(sent.body);
  // The client makes up this id itself, so the test checks its form and then that the same value
  // was written to disk.
  const std::string guestId = body["guestId"];
  EXPECT_EQ(guestId.size(), 32u);
  EXPECT_TRUE(platform::backend::IsGuestId(guestId));
  EXPECT_EQ(body["note"], "1.0.1(31)_note");

  // The file holds the id and a closing newline, 33 bytes in all.
  EXPECT_EQ(ReadFile("guest_id"), guestId + "\n");
  EXPECT_EQ(json::parse(ReadFile("session.json"))["refreshToken"], "refresh-1");
  EXPECT_EQ(FileMode("guest_id"), 0600u);
  EXPECT_EQ(FileMode("session.json"), 0600u);

  EXPECT_FALSE(answer.Body().contains("accessToken")) << "tokens stay inside the client";
  EXPECT_FALSE(answer.Body().contains("refreshToken"));
  EXPECT_EQ(client->AccountInDate(), "account-1");
  EXPECT_EQ(client->Nickname(), "Zoe");

  // Called only for the header it sends; its own answer is not looked at.
  client->UserInfo();
  EXPECT_EQ(transport->Requests().back().authorization, "Bearer access-1");
}

TEST_F(BackendClientTest, TheSameGuestIdentityUntilItIsDeleted) {
  // The index counts requests of the newest client, since `transport` is read when the lambda is
  // called. After the second MakeClient, index 0 is therefore the new client's first login.
  const auto sentGuestId = [this](std::size_t i) {
    return json::parse(transport->Requests().at(i).body)["guestId"].get<std::string>();
  };
  auto client = MakeClient();
  client->GuestLogin("n");
  client->GuestLogin("n");
  const std::string firstId = sentGuestId(0);
  EXPECT_EQ(sentGuestId(1), firstId);

  // A new client over the same directory has only the file to learn the identity from, so a
  // matching id shows that it was read back.
  auto nextRun = MakeClient();
  nextRun->GuestLogin("n");
  EXPECT_EQ(sentGuestId(0), firstId) << "the next run logs in as the same guest";
  nextRun->DeleteGuestIdentity();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "backend" / "guest_id"));
  // The same client object logs in again, so deleting the identity must clear any copy in memory
  // as well as the file.
  nextRun->GuestLogin("n");
  EXPECT_NE(sentGuestId(1), firstId) << "a deleted identity is forgotten";
}

// Follows one stored session through its life: written by a login, used and replaced by a refresh,
// then removed once the service answers 401.
TEST_F(BackendClientTest, StoredSessionLogsInSilentlyRotatesAndIsForgottenWhenRefused) {
  {
    // The inner scope destroys the first client, so the second can get r1 only from session.json.
    auto first = MakeClient();
    transport->Answer([](const backend::Request&) { return Tokens("a1", "r1"); });
    first->GuestLogin("n");
  }
  auto client = MakeClient();
  Initialize(*client);
  // The expectation inside the reply checks that the refresh carries the token left by the first
  // client. The reply then hands out r2, which must replace r1 on disk.
  transport->Answer([](const backend::Request& r) {
    EXPECT_EQ(json::parse(r.body)["refreshToken"], "r1");
    return Tokens("a2", "r2");
  });
  EXPECT_TRUE(client->LoginWithStoredToken().IsSuccess());
  EXPECT_EQ(transport->Requests().at(0).path, "/v1/auth/refresh");
  EXPECT_EQ(json::parse(ReadFile("session.json"))["refreshToken"], "r2") << "the rotated token is kept";

  transport->Answer([](const backend::Request&) {
    return TransportReply{401, R"({"errorCode":"BadUnauthorizedException","message":"Please log in again."})", ""};
  });
  const Answer refused = client->RefreshToken();
  EXPECT_TRUE(refused.IsBadAccessToken());
  EXPECT_EQ(refused.Message(), "Please log in again.");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "backend" / "session.json"));
  // The count is taken after the refused refresh, so an equal count afterwards shows that the next
  // login attempt fails without sending a request.
  const auto sentBefore = transport->Requests().size();
  EXPECT_TRUE(client->LoginWithStoredToken().IsBadAccessToken()) << "no stored login any more";
  EXPECT_EQ(transport->Requests().size(), sentBefore) << "nothing to send";
}

// Checks the mapping from each call to its method, path, body and query. The answers are ignored,
// and no login comes first, so the routes are tested apart from the session.
TEST_F(BackendClientTest, EachOperationSendsItsRoute) {
  auto client = MakeClient();
  // In the body column, a braced list of pairs becomes a JSON object, because nlohmann::json reads
  // a list as one when each element is a pair starting with a string. A nullptr marks a request
  // without a body, and an empty query map means no parameters.
  const struct {
    const char* name;
    // The client is passed in rather than captured, so the table stays independent of the client
    // that the loop uses.
    std::function<Answer(BackendClient&)> call;
    const char* method;
    const char* path;
    json body;  // null: no body
    std::map<std::string, std::string> query;
  } cases[] = {
      {"federation login",
       [](BackendClient& c) { return c.FederationLogin("jwt", FederationType::Google, "n"); },
       "POST",
       "/v1/auth/federation",
       {{"provider", "google"}, {"idToken", "jwt"}, {"note", "n"}},
       {}},
      {"link",
       [](BackendClient& c) { return c.LinkFederation("jwt", FederationType::Google); },
       "POST",
       "/v1/account/link",
       {{"provider", "google"}, {"idToken", "jwt"}},
       {}},
      {"check nickname",
       [](BackendClient& c) { return c.CheckNickname("Zoe"); },
       "POST",
       "/v1/nickname/check",
       {{"nickname", "Zoe"}},
       {}},
      {"create nickname",
       [](BackendClient& c) { return c.CreateNickname("Zoe"); },
       "PUT",
       "/v1/account/nickname",
       {{"nickname", "Zoe"}},
       {}},
      {"user info", [](BackendClient& c) { return c.UserInfo(); }, "GET", "/v1/account/me", nullptr, {}},
      {"server time", [](BackendClient& c) { return c.ServerTime(); }, "GET", "/v1/time", nullptr, {}},
      {"read rows", [](BackendClient& c) { return c.ReadOwnRows("user"); }, "GET", "/v1/tables/user/rows", nullptr, {}},
      {"insert",
       [](BackendClient& c) {
         return c.InsertRow("user", {{"coin", 1000}});
       },
       "POST",
       "/v1/tables/user/rows",
       {{"columns", {{"coin", 1000}}}},
       {}},
      {"update",
       [](BackendClient& c) {
         // The row and its owner travel separately: row-1 ends the path, while acc-1 goes into the
         // body as ownerInDate beside the columns.
         return c.UpdateRow("user", "row-1", "acc-1", {{"vip", 2}});
       },
       "PUT",
       "/v1/tables/user/rows/row-1",
       {{"ownerInDate", "acc-1"}, {"columns", {{"vip", 2}}}},
       {}},
      {"rank score",
       [](BackendClient& c) {
         // Here the table and row both go in the body, as only the rank's id is part of the path.
         return c.UpdateRankScore("rank-1", "Leaderboard", "row-2", {{"rich", 5000}});
       },
       "PUT",
       "/v1/ranks/rank-1/score",
       {{"table", "Leaderboard"}, {"rowInDate", "row-2"}, {"columns", {{"rich", 5000}}}},
       {}},
      {"rank list",
       [](BackendClient& c) { return c.RankList("rank-1", 20, 40); },
       "GET",
       "/v1/ranks/rank-1",
       nullptr,
       {{"limit", "20"}, {"offset", "40"}}},
      {"own rank", [](BackendClient& c) { return c.OwnRank("rank-1"); }, "GET", "/v1/ranks/rank-1/me", nullptr, {}},
      {"rank by score",
       [](BackendClient& c) { return c.RankByScore("rank-1", 992); },
       "GET",
       "/v1/ranks/rank-1/by-score",
       nullptr,
       {{"score", "992"}}},
      {"receipt",
       [](BackendClient& c) { return c.ValidateGoogleReceipt("{}", "coin pack", false); },
       "POST",
       "/v1/receipts/google",
       {{"receipt", "{}"}, {"description", "coin pack"}, {"subscription", false}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.call(*client);
    // Takes the newest request, so a call that sent nothing would be compared using the previous
    // row's request and fail on its path.
    const auto sent = transport->Requests().back();
    EXPECT_EQ(sent.method, c.method);
    EXPECT_EQ(sent.path, c.path);
    // An empty string is not valid JSON and json::parse would throw on it, so a missing body is
    // compared as text.
    if (c.body.is_null())
      EXPECT_EQ(sent.body, "");
    else
      EXPECT_EQ(json::parse(sent.body), c.body);
    EXPECT_EQ(sent.query, c.query);
  }
}

TEST_F(BackendClientTest, NoAnswerIsAClientFailureWhoseReasonGoesToTheLogOnly) {
  auto client = MakeClient();
  // Status 0 stands for no HTTP answer at all, and the third field carries the transport's reason.
  // The caller gets a fixed message, while the reason must appear in the log.
  transport->Answer([](const backend::Request&) { return TransportReply{0, "", "Connection refused"}; });
  const Answer answer = client->ServerTime();
  EXPECT_TRUE(answer.IsClientRequestFailure());
  EXPECT_EQ(answer.Message(), "Could not reach the game server.");
  EXPECT_TRUE(log.ContainsText("Connection refused"));

  transport->openFailure = "the database is locked";
  std::promise<Answer> done;
  // The fixture's Initialize helper asserts success, so the expected failure is awaited by hand
  // here.
  client->Initialize([&](Answer a) { done.set_value(a); });
  EXPECT_TRUE(done.get_future().get().IsClientRequestFailure());
  EXPECT_FALSE(client->IsInitialized());
  EXPECT_TRUE(log.ContainsText("the database is locked"));
}

TEST_F(BackendClientTest, UserInfoAndNicknameKeepTheAccountUpToDate) {
  auto client = MakeClient();
  // Before any answer has named the account, the nickname is absent rather than an empty string.
  EXPECT_FALSE(client->Nickname().has_value());
  transport->Answer([](const backend::Request&) {
    return TransportReply{
        200, R"({"row":{"inDate":"account-1","nickname":"Ann","federationId":"ann@example.com","guest":false}})", ""};
  });
  // The account details sit under "row" in this reply, whereas the later nickname reply has its
  // field at the top level.
  client->UserInfo();
  EXPECT_EQ(client->Nickname(), "Ann");
  EXPECT_EQ(client->FederationId(), "ann@example.com");
  transport->Answer([](const backend::Request&) { return TransportReply{200, R"({"nickname":"Bea"})", ""}; });
  client->CreateNickname("Bea");
  EXPECT_EQ(client->Nickname(), "Bea");
}

TEST_F(BackendClientTest, GoogleHashKeyIsTheBase64DigestOfTheProgram) {
  auto client = MakeClient();
  const std::string key = client->GoogleHashKey();
  // Twenty bytes are six groups of three and two left over, so padding completes a seventh group
  // and 7 x 4 gives 28 characters.
  EXPECT_EQ(key.size(), 28u) << key;  // 20 bytes of SHA-1 in base64
  EXPECT_EQ(key, client->GoogleHashKey());
}

}  // namespace

// Calls that get a 401 together renew the session with one refresh and are sent again with the
// new token; when the service refuses the refresh, the 401 reaches the game.
TEST_F(BackendClientTest, AnExpiredTokenIsRenewedOnceForEveryWaitingCallAndTheCallsAreSentAgain) {
  // The login gives the client the access token "old" and the refresh token r1 that the rest of
  // the test makes expire.
  auto client = MakeClient();
  transport->Answer([](const backend::Request&) { return Tokens("old", "r1"); });
  ASSERT_TRUE(client->GuestLogin("n").IsSuccess());

  // Atomic because the reply handler runs on several calling threads at once.
  std::atomic<int> refreshes = 0;
  std::promise<void> allAsked;
  // A shared future lets all the callers wait for the same signal; a plain one could be waited on
  // and consumed by only one owner.
  std::shared_future<void> asked = allAsked.get_future().share();
  std::atomic<int> expiredAnswers = 0;
  constexpr int kCalls = 6;
  // The handler blocks inside the transport, so the transport must let handlers run side by side.
  // If they ran one at a time, the first would wait for a sixth that could never start.
  transport->Answer([&](const backend::Request& r) {
    // The refresh is answered at once, without joining the wait, and is counted so that a second
    // one would show up.
    if (r.path == "/v1/auth/refresh") {
      ++refreshes;
      return Tokens("new", "r2");
    }
    // Calls sent again with the new token leave here, before the counter, so they neither add to
    // it nor wait.
    if (r.authorization == "Bearer new") return TransportReply{200, R"({"rows":[]})", ""};
    // Every call holds its 401 until all have one, so they all wait on the same refresh.
    if (++expiredAnswers == kCalls) allAsked.set_value();
    // The signal is set only when the count equals six, because setting a promise twice throws.
    // Once set it stays ready, so any later 401 would pass straight through.
    asked.wait();
    return TransportReply{401, R"({"errorCode":"BadUnauthorizedException","message":"Please log in again."})", ""};
  });
  // std::launch::async gives each call its own thread. Deferred calls would run one after another
  // inside get(), and the first would never see the other five arrive.
  std::vector<std::future<Answer>> calls;
  for (int i = 0; i < kCalls; ++i)
    calls.push_back(std::async(std::launch::async, [&] { return client->RankList("rank", 10); }));
  // Every get() returns before the counter is read, so the total includes all refreshes made for
  // these calls.
  for (auto& call : calls) EXPECT_TRUE(call.get().IsSuccess());
  EXPECT_EQ(refreshes.load(), 1);

  // From here the refresh is refused too, so the renewal cannot succeed and the caller must
  // receive the 401.
  transport->Answer([](const backend::Request&) {
    return TransportReply{401, R"({"errorCode":"BadUnauthorizedException","message":"Please log in again."})", ""};
  });
  const Answer refused = client->OwnRank("rank");
  EXPECT_TRUE(refused.IsBadAccessToken());
  EXPECT_EQ(refused.Message(), "Please log in again.");
  // Read from the end, the requests are the ranking call and then the refresh. Had the call been
  // sent again, its path would be last instead.
  const auto sent = transport->Requests();
  EXPECT_EQ(sent.at(sent.size() - 1).path, "/v1/auth/refresh") << "one refresh, refused, and no second try";
  EXPECT_EQ(sent.at(sent.size() - 2).path, "/v1/ranks/rank/me");
}
