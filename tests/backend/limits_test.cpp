// What one client may ask of the service: logins per address (a token bucket, 429 with
// Retry-After), live sessions per account (the least recently refreshed end first) and the
// bounded sweep of expired sessions.
#include <sqlite3.h>

#include "backend/backend_fixture.h"
#include "backend/http_calls.h"

namespace backend_test {
namespace {

using namespace std::chrono_literals;

// Gives the service small limits and moves a test clock by hand, so buckets refill and sessions
// expire without waiting. Limits sends logins in process with a peer address chosen by the test,
// SessionLimits repeats the session rules on every storage and counts the stored rows directly,
// and the last tests cover the config parser and a real server. UseLimits opens a new service, so
// a test calls it before its first login.
class Limits : public BackendTest {
 protected:
  void UseLimits(const backend::LimitSettings& limits) {
    backend::ServiceConfig config = TestConfig();
    config.limits = limits;
    config.refreshTokenLifetime = 60s;
    service_ = OpenService(config);
  }

  backend::Response Login(const std::string& peer, const std::string& path = "/v1/auth/guest") {
    // Each guest login uses a new random id, so what the logins share is the peer address and not
    // an account.
    nlohmann::json body = path == "/v1/auth/guest"
                              ? nlohmann::json{{"guestId", backend::RandomHex(16)}}
                              : nlohmann::json{{"provider", "google"}, {"idToken", GoogleToken("ann@example.com")}};
    return SendRaw({"POST", path, {}, "", body.dump(), peer});
  }
};

TEST_F(Limits, LoginsPastThePeersBucketAnswer429WithRetryAfterUntilItRefills) {
  UseLimits({.signinsPerMinute = 30, .signinBurst = 3});  // a token every 2 s
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Login("10.0.0.1").status, 200) << i;
  // Both login routes draw on one bucket. The clock stands still between them, so the second
  // refusal still says 2 seconds: being refused does not lengthen the wait.
  for (const char* path : {"/v1/auth/guest", "/v1/auth/federation"}) {
    SCOPED_TRACE(path);
    backend::Response refused = Login("10.0.0.1", path);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.headers["Retry-After"], "2");
    auto body = nlohmann::json::parse(refused.body);
    EXPECT_EQ(body["errorCode"], "TooManyRequestException");
    EXPECT_EQ(body["message"], "Too many sign-ins from this address. Please try again in 2 seconds.");
  }
  EXPECT_EQ(Login("10.0.0.2").status, 200);  // another address has a bucket of its own

  clock_->Advance(1s);
  // Half a token is back after one second, which leaves one second to wait.
  EXPECT_EQ(Login("10.0.0.1").headers["Retry-After"], "1");
  clock_->Advance(1s);  // the answered wait: one token back
  EXPECT_EQ(Login("10.0.0.1").status, 200);
  EXPECT_EQ(Login("10.0.0.1").status, 429);
  // Ten minutes at 30 a minute would earn 300 tokens, but the bucket holds 3, so the fourth login
  // is refused again.
  clock_->Advance(10min);  // refilled to the burst, never beyond
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Login("10.0.0.1").status, 200) << i;
  EXPECT_EQ(Login("10.0.0.1").status, 429);
  // Other routes are not counted.
  EXPECT_EQ(SendRaw({"GET", "/v1/time", {}, "", "", "10.0.0.1"}).status, 200);
}

TEST_F(Limits, ZeroTurnsTheLoginLimitOff) {
  // With a burst of 1, a zero rate read as "never refills" would already refuse the second login.
  UseLimits({.signinsPerMinute = 0, .signinBurst = 1});
  for (int i = 0; i < 30; ++i) ASSERT_EQ(Login("10.0.0.1").status, 200) << i;
}

class SessionLimits : public OnEveryStorage {
 protected:
  void UseLimits(const backend::LimitSettings& limits) {
    backend::ServiceConfig config = TestConfig();
    config.limits = limits;
    // Set after the copy, so it wins over the passed value. These tests sign in often from one
    // place and must meet only the session rules.
    config.limits.signinsPerMinute = 0;
    config.refreshTokenLifetime = 60s;
    service_ = OpenService(config);
  }

  // Reads the database past the service: through the schema when there is one, otherwise over a
  // read-only SQLite connection of its own. A failure on the SQLite path returns -1, which matches
  // no expected count.
  long long SessionCount() {
    if (schema_) return std::stoll(schema_->Query("SELECT COUNT(*) FROM sessions"));
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(dbPath_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sessions", -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int64(statement, 0);
      }
      sqlite3_finalize(statement);
    }
    // SQLite can hand out a handle even when opening fails, so the close stands outside the check.
    // Closing a null handle does nothing.
    sqlite3_close(db);
    return count;
  }

  int AccountInfoStatus(const Player& player) { return Send("GET", "/v1/account/me", nullptr, player.access).status; }
};

TEST_P(SessionLimits, ANewSessionPastTheCapEndsTheLeastRecentlyRefreshed) {
  UseLimits({.sessionsPerAccount = 3});
  const std::string guestId = backend::RandomHex(16);
  std::vector<Player> devices;
  // One guest id makes these three sessions of the same account, and the second between logins
  // gives each its own refresh time.
  for (int i = 0; i < 3; ++i) {
    devices.push_back(GuestLogin(guestId));
    clock_->Advance(1s);
  }
  // The first device refreshes, so the second is now the one used longest ago.
  Answer refreshed = Send("POST", "/v1/auth/refresh", {{"refreshToken", devices[0].refresh}});
  ASSERT_EQ(refreshed.status, 200);
  devices[0] = Player{refreshed.body["accessToken"], refreshed.body["refreshToken"], devices[0].inDate};
  clock_->Advance(1s);
  devices.push_back(GuestLogin(guestId));

  // In seconds since the start, device 1 was last refreshed at 1, device 2 at 2, device 0 at 3 and
  // device 3 at 4. With a cap of 3 the fourth login ends device 1.
  const struct {
    size_t device;
    int status;
  } cases[] = {{0, 200}, {1, 401}, {2, 200}, {3, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    EXPECT_EQ(AccountInfoStatus(devices[c.device]), c.status);
  }
  Answer ended = Send("POST", "/v1/auth/refresh", {{"refreshToken", devices[1].refresh}});
  EXPECT_EQ(ended.status, 401);
  EXPECT_EQ(ended.Message(), "The session has expired. Please sign in again.");
  EXPECT_EQ(SessionCount(), 3);
  // Another account's sessions are its own.
  Player other = NewGuest();
  EXPECT_EQ(AccountInfoStatus(other), 200);
  EXPECT_EQ(AccountInfoStatus(devices[3]), 200);
}

TEST_P(SessionLimits, EachLoginRemovesABoundedNumberOfExpiredSessions) {
  UseLimits({.sessionsPerAccount = 10, .expiredSessionsPerLogin = 2});
  // Five new guests are five accounts with one session each, so the cap of 10 plays no part.
  for (int i = 0; i < 5; ++i) NewGuest();
  ASSERT_EQ(SessionCount(), 5);
  clock_->Advance(61s);                    // every refresh token has expired
  const long long expected[] = {4, 3, 3};  // 5 - 2 + 1, 3 - 2 + 2, 1 - 1 + 3
  // Each login must sweep sessions of accounts other than its own, since every guest here is new.
  // The status check proves that the sweep spared the session just made.
  for (long long count : expected) {
    Player fresh = NewGuest();
    EXPECT_EQ(SessionCount(), count);
    EXPECT_EQ(AccountInfoStatus(fresh), 200);
  }
}

BACKEND_ON_EVERY_STORAGE(SessionLimits);

TEST(LimitConfig, ReadsTheLimitsSectionAndRefusesWrongValues) {
  auto limits = backend::ParseServiceConfig(
      R"({"limits": {"signinsPerMinute": 6, "signinBurst": 4, "sessionsPerAccount": 2,
                     "expiredSessionsPerLogin": 50}})",
      "/");
  ASSERT_TRUE(limits.ok()) << limits.error().message;
  EXPECT_EQ(limits->limits.signinsPerMinute, 6);
  EXPECT_EQ(limits->limits.signinBurst, 4);
  EXPECT_EQ(limits->limits.sessionsPerAccount, 2);
  EXPECT_EQ(limits->limits.expiredSessionsPerLogin, 50);
  // A wrong type, a negative number and the largest signed 64-bit value must all be refused, with
  // an error that names the setting by its full path.
  for (const char* wrong : {R"({"limits": {"signinBurst": "ten"}})", R"({"limits": {"signinBurst": -1}})",
                            R"({"limits": {"signinBurst": 9223372036854775807}})"}) {
    SCOPED_TRACE(wrong);
    auto parsed = backend::ParseServiceConfig(wrong, "/");
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error().message.find("limits.signinBurst"), std::string::npos) << parsed.error().message;
  }
}

TEST(LimitOverHttp, TheServerSendsRetryAfterWithA429) {
  test_support::ServerProcess::Options options;
  // HttpGuest takes the single token, so the next login is refused. This server runs on the real
  // clock, so the wait can only be bounded: at one token a minute it lies between 1 and 60
  // seconds.
  options.configPatch = {{"limits", {{"signinsPerMinute", 1}, {"signinBurst", 1}}}};
  test_support::ServerProcess server(options);
  ASSERT_TRUE(server.Running()) << server.Output();
  httplib::Client client = ClientOf(server);
  HttpGuest(client);
  std::string body = nlohmann::json{{"guestId", backend::RandomHex(16)}}.dump();
  // Posted directly because Call returns only status and body, and this test needs a header.
  httplib::Result refused = client.Post("/v1/auth/guest", body, "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  // Text that is not a number reads as 0 and fails the lower bound.
  int wait = std::atoi(refused->get_header_value("Retry-After").c_str());
  EXPECT_GE(wait, 1);
  EXPECT_LE(wait, 60);
  EXPECT_EQ(nlohmann::json::parse(refused->body)["errorCode"], "TooManyRequestException");
}

}  // namespace
}  // namespace backend_test
