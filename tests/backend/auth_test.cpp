// Guest and Google logins, the token refresh and its rotation, expiry, linking.
#include <fstream>

#include "backend/backend_fixture.h"

namespace backend_test {
namespace {

using namespace std::chrono_literals;

// The suite adds nothing to its base, so each TEST_P below runs once for each storage kind, every
// time with a new fixture: an empty store, a clock back at its starting moment, and no accounts
// left over from another test.
class Auth : public OnEveryStorage {};

TEST_P(Auth, GuestLoginKeepsTheAccountOfItsIdentity) {
  std::string guestId = backend::RandomHex(16);
  Player first = GuestLogin(guestId);
  Player again = GuestLogin(guestId);
  Player other = NewGuest();
  EXPECT_EQ(first.inDate, again.inDate);
  EXPECT_NE(first.inDate, other.inDate);
  EXPECT_EQ(first.access.size(), 64u);  // 256 bits as hex
  // The second login finds the same account but gets a token of its own. The request below still
  // uses the first token, so it also shows that a later login does not end an earlier session.
  EXPECT_NE(first.access, again.access);

  Answer me = Send("GET", "/v1/account/me", nullptr, first.access);
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.body["row"]["inDate"], first.inDate);
  EXPECT_TRUE(me.body["row"]["nickname"].is_null());
  EXPECT_TRUE(me.body["row"]["federationId"].is_null());
  EXPECT_TRUE(me.body["row"]["guest"].get<bool>());
}

TEST_P(Auth, GuestIdentityMustBeLongHex) {
  // Each value breaks one rule: "abc" is hex but too short, the 32 z's are not hex digits, 12345
  // is a number and not a string, and the 129 a's are hex but too long.
  for (const nlohmann::json& guestId : {nlohmann::json("abc"), nlohmann::json(std::string(32, 'z')),
                                        nlohmann::json(12345), nlohmann::json(std::string(129, 'a'))}) {
    SCOPED_TRACE(guestId.dump());
    Answer answer = Send("POST", "/v1/auth/guest", {{"guestId", guestId}});
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.ErrorCode(), "BadParameterException");
  }
}

TEST_P(Auth, TokensAreStoredOnlyAsHashes) {
  Player player = NewGuest();
  // On SQLite, StoredText() closes the service to read the file, so the login has to come before
  // it and no Send can follow it in this test.
  const std::string bytes = StoredText();
  EXPECT_NE(bytes.find(player.inDate), std::string::npos);  // what is stored is really seen
  EXPECT_EQ(bytes.find(player.access), std::string::npos);
  EXPECT_EQ(bytes.find(player.refresh), std::string::npos);
}

TEST_P(Auth, RefreshRotatesBothTokensAndTheUsedOneDiesOnceTheNewOneIsUsed) {
  Player player = NewGuest();
  Answer refreshed = Send("POST", "/v1/auth/refresh", {{"refreshToken", player.refresh}});
  ASSERT_EQ(refreshed.status, 200) << refreshed.body.dump();
  EXPECT_EQ(refreshed.body["inDate"], player.inDate);
  std::string access = refreshed.body["accessToken"], refresh = refreshed.body["refreshToken"];
  EXPECT_NE(access, player.access);
  EXPECT_NE(refresh, player.refresh);
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, player.access).status, 401);  // the old access token dies at once
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, access).status, 200);

  // Up to here the first refresh token could still renew, as the next test shows. By now the new
  // access token has been used, and this request uses the new refresh token too, which settles
  // that the client received the pair.
  Answer next = Send("POST", "/v1/auth/refresh", {{"refreshToken", refresh}});
  ASSERT_EQ(next.status, 200);
  Answer replay = Send("POST", "/v1/auth/refresh", {{"refreshToken", player.refresh}});
  EXPECT_EQ(replay.status, 401);
  EXPECT_EQ(replay.ErrorCode(), "BadUnauthorizedException");
  // With the refresh tokens in order R0, R1, R2: R0 is refused because R1 has been used, while R1
  // renews a second time because R2 has not. It also shows that the refused replay of R0 did not
  // end the session.
  EXPECT_EQ(Send("POST", "/v1/auth/refresh", {{"refreshToken", refresh}}).status, 200);  // the pair just made is unused
}

// The answer to a renewal is lost (a dropped connection, a game closed before it saved the new
// pair): the token the game still holds renews again, and the pair it never saw is dead.
TEST_P(Auth, ARenewalWhoseAnswerWasLostCanBeMadeAgain) {
  Player player = NewGuest();
  Answer lost = Send("POST", "/v1/auth/refresh", {{"refreshToken", player.refresh}});
  ASSERT_EQ(lost.status, 200);
  // The retry comes at a later moment than the lost renewal, so it cannot pass merely because both
  // fall on the same instant of the manual clock.
  clock_->Advance(1min);
  Answer again = Send("POST", "/v1/auth/refresh", {{"refreshToken", player.refresh}});
  ASSERT_EQ(again.status, 200) << again.body.dump();
  EXPECT_EQ(again.body["inDate"], player.inDate);
  // Making the renewal again replaces the lost pair, both tokens of it, so one session does not
  // end up with two working pairs.
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, lost.body["accessToken"]).status, 401);
  EXPECT_EQ(Send("POST", "/v1/auth/refresh", {{"refreshToken", lost.body["refreshToken"]}}).status, 401);
  // Checked last on purpose: presenting the dead refresh token just above must not harm the pair
  // that replaced it.
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, again.body["accessToken"]).status, 200);
}

TEST_P(Auth, AccessTokenExpiresAfterAnHourRefreshAfterThirtyDays) {
  Player player = NewGuest();
  clock_->Advance(59min);
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, player.access).status, 200);
  // 59 + 1 minutes puts the clock exactly on the hour, so the limit itself already counts as
  // expired. The successful request at 59 minutes did not extend the token's life either.
  clock_->Advance(1min);
  Answer expired = Send("GET", "/v1/account/me", nullptr, player.access);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.ErrorCode(), "BadUnauthorizedException");

  // A new account starts its thirty days here, which lands the clock exactly on the limit; the
  // first player's refresh token would be an hour past it and would not test the boundary.
  Player later = NewGuest();
  clock_->Advance(std::chrono::hours(24 * 30));
  EXPECT_EQ(Send("POST", "/v1/auth/refresh", {{"refreshToken", later.refresh}}).status, 401);
}

TEST_P(Auth, SignedInRoutesRefuseMissingAndUnknownTokens) {
  // In order: no header at all, the right scheme with an unknown token, another scheme, and the
  // right scheme with nothing after it.
  for (const std::string& header :
       {std::string(""), std::string("Bearer nope"), std::string("Basic abc"), std::string("Bearer ")}) {
    SCOPED_TRACE(header);
    // Send() writes the header itself as "Bearer " plus the token and leaves it empty when there
    // is no token, so it cannot produce these forms. SendRaw() passes the header as given.
    backend::Response response = SendRaw({"GET", "/v1/account/me", {}, header, "", "test"});
    EXPECT_EQ(response.status, 401);
    EXPECT_NE(response.body.find("BadUnauthorizedException"), std::string::npos);
  }
}

TEST_P(Auth, GoogleLoginFindsOrMakesTheAccountOfTheLowerCasedEmail) {
  // The token spells the address with capitals and the second login spells it without. The same
  // in-date from both means that the lookup goes by the lower-cased form and makes no second
  // account.
  Answer first =
      Send("POST", "/v1/auth/federation", {{"provider", "google"}, {"idToken", GoogleToken("Ann@Example.com")}});
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["federationId"], "ann@example.com");
  Answer again =
      Send("POST", "/v1/auth/federation", {{"provider", "google"}, {"idToken", GoogleToken("ann@example.com")}});
  EXPECT_EQ(again.body["inDate"], first.body["inDate"]);
  Answer me = Send("GET", "/v1/account/me", nullptr, first.body["accessToken"]);
  EXPECT_FALSE(me.body["row"]["guest"].get<bool>());
}

TEST_P(Auth, GoogleTokenIsChecked) {
  std::string good = GoogleToken("ann@example.com");
  std::string tampered = good;
  // One character in the middle is replaced by a different one: A becomes B and anything else
  // becomes A, so the token is sure to differ from the good one.
  tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
  // The lifetime is counted from the fixture's clock, so -61 makes a token that expired 61 seconds
  // ago. With the -30 case below, which is accepted, this pins the leeway between those two
  // values.
  const struct {
    const char* name;
    std::string token;
  } cases[] = {
      {"other audience", GoogleToken("ann@example.com", 3600, "someone-else")},
      {"expired beyond the leeway", GoogleToken("ann@example.com", -61)},
      {"tampered", tampered},
      {"not a token", "abc.def"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer = Send("POST", "/v1/auth/federation", {{"provider", "google"}, {"idToken", c.token}});
    EXPECT_EQ(answer.status, 401);
    EXPECT_NE(answer.Message().find("Google sign-in was refused"), std::string::npos) << answer.Message();
  }
  EXPECT_EQ(
      Send("POST", "/v1/auth/federation", {{"provider", "google"}, {"idToken", GoogleToken("a@b.c", -30)}}).status,
      200);  // within the leeway
  // The token is a good one, so the unknown provider alone causes the refusal, and it is a bad
  // parameter (400), not a failed sign-in (401).
  EXPECT_EQ(Send("POST", "/v1/auth/federation", {{"provider", "apple"}, {"idToken", good}}).status, 400);
}

TEST_P(Auth, TokenIssuedInTheFutureIsRefused) {
  std::string token = GoogleToken("ann@example.com");
  // The token's issue time is the clock's time when it was made. Winding the clock back puts that
  // 120 seconds ahead, while the expiry is still 62 minutes away, so only the issue time can be
  // the reason for the refusal.
  clock_->Advance(-2min);
  EXPECT_EQ(Send("POST", "/v1/auth/federation", {{"provider", "google"}, {"idToken", token}}).status, 401);
}

TEST_P(Auth, GuestTakesTheFederationIdOnLink) {
  Player guest = NewGuest();
  Answer linked = Send("POST", "/v1/account/link", {{"provider", "google"}, {"idToken", GoogleToken("bo@example.com")}},
                       guest.access);
  ASSERT_EQ(linked.status, 200) << linked.body.dump();
  EXPECT_EQ(linked.body["federationId"], "bo@example.com");
  // The token from before the link is used again: linking changes the account in place and keeps
  // its session.
  Answer me = Send("GET", "/v1/account/me", nullptr, guest.access);
  EXPECT_EQ(me.body["row"]["federationId"], "bo@example.com");
  EXPECT_FALSE(me.body["row"]["guest"].get<bool>());
  // A Google login now reaches the guest's own account instead of making a new one, so the link is
  // what later logins look up.
  Answer google =
      Send("POST", "/v1/auth/federation", {{"provider", "google"}, {"idToken", GoogleToken("bo@example.com")}});
  EXPECT_EQ(google.body["inDate"], guest.inDate);
}

TEST_P(Auth, LinkToAFederationIdHeldElsewhereIs409AndChangesNothing) {
  Answer holder =
      Send("POST", "/v1/auth/federation", {{"provider", "google"}, {"idToken", GoogleToken("cy@example.com")}});
  ASSERT_EQ(holder.status, 200);
  Player guest = NewGuest();
  Answer refused = Send("POST", "/v1/account/link",
                        {{"provider", "google"}, {"idToken", GoogleToken("cy@example.com")}}, guest.access);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.ErrorCode(), "DuplicatedParameterException");
  EXPECT_EQ(refused.Message(), "This Google account is already linked to another game account.");
  EXPECT_TRUE(Send("GET", "/v1/account/me", nullptr, guest.access).body["row"]["federationId"].is_null());

  // An account already linked keeps its own Google account.
  Answer other = Send("POST", "/v1/account/link", {{"provider", "google"}, {"idToken", GoogleToken("dee@example.com")}},
                      holder.body["accessToken"]);
  EXPECT_EQ(other.status, 409);
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, holder.body["accessToken"]).body["row"]["federationId"],
            "cy@example.com");
}

TEST_P(Auth, ServerTimeIsUtcIso8601) {
  Answer time = Send("GET", "/v1/time");
  ASSERT_EQ(time.status, 200);
  // The exact text can be expected because the fixture starts the clock at this moment and nothing
  // here advances it.
  EXPECT_EQ(time.body["utcTime"], "2026-12-24T21:05:00.000Z");
}

// This supplies the storage kinds; without it the TEST_P bodies above would have no parameter and
// would not run.
BACKEND_ON_EVERY_STORAGE(Auth);

}  // namespace
}  // namespace backend_test
