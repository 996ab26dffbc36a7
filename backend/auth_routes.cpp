// Sign-in: guest and Google logins and the token refresh. Tokens are 256 random bits as hex;
// only their SHA-256 hashes are stored.
#include "backend/json_body.h"
#include "backend/service_core.h"
#include "backend/signin_token.h"
#include "backend/wire_values.h"

namespace backend {

namespace {

// RandomHex writes two digits per byte, so a token is 64 characters long.
constexpr size_t kTokenBytes = 32;
constexpr size_t kMinGuestIdDigits = 32;  // 128 bits
// Bounds the text that is lower-cased and hashed for one login.
constexpr size_t kMaxGuestIdDigits = 128;

// An empty text passes, since it holds no wrong character; GuestLogin's length check is what
// refuses it.
bool IsHex(const std::string& text) { return text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos; }

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold. GuestLogin lower-cases the identity before hashing, so "AB12..." and
// "ab12..." reach the same account.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The lifetime is that of the access token; the answer says nothing of when the refresh token
// ends.
nlohmann::json TokensAnswer(const std::string& access, const std::string& refresh, std::chrono::seconds lifetime,
                            const storage::Account& account) {
  return nlohmann::json{{"accessToken", access},
                        {"refreshToken", refresh},
                        {"expiresIn", lifetime.count()},
                        {"inDate", account.inDate},
                        {"nickname", TextOrNull(account.nickname)},
                        {"federationId", TextOrNull(account.federationId)}};
}

}  // namespace

// The last step of both GuestLogin and FederationLogin. The ban check comes first, so a banned
// account gets no new session. The plain tokens leave in the answer alone, while the session takes
// their hashes.
Result<nlohmann::json> ServiceCore::IssueTokens(const storage::Account& account) {
  if (auto allowed = CheckNotBanned(account.inDate); !allowed) return allowed.error();
  std::string access = RandomHex(kTokenBytes);
  std::string refresh = RandomHex(kTokenBytes);
  Time now = clock_->Now();
  // Both expiries count from the same reading of the clock: with the default settings, one hour
  // for the access token and 30 days for the refresh token.
  storage::Session session{account.inDate, Sha256Hex(access), now + config_.accessTokenLifetime, Sha256Hex(refresh),
                           now + config_.refreshTokenLifetime};
  storage::SessionUpkeep upkeep{config_.limits.sessionsPerAccount, config_.limits.expiredSessionsPerLogin};
  if (auto stored = storage_->CreateSession(session, now, upkeep); !stored) return stored.error();
  return TokensAnswer(access, refresh, config_.accessTokenLifetime, account);
}

// Take gives a wait when the peer has used up its sign-ins, and nothing when this one may go
// ahead. The limit is kept per peer because no account is known yet at this point.
Status ServiceCore::CheckSigninRate(const Request& request) {
  auto wait = signins_.Take(request.peer);
  if (!wait) return Ok();
  long long seconds = wait->count();
  // The wait goes out twice, as words for the player and as a number: 1 gives "1 second.", 5 gives
  // "5 seconds."
  return TooManyRequests("Too many sign-ins from this address. Please try again in " + std::to_string(seconds) +
                             (seconds == 1 ? " second." : " seconds."),
                         static_cast<int>(seconds));
}

Result<nlohmann::json> ServiceCore::GuestLogin(const Call& call) {
  // Every guest login may make an account: one address may not make them without end.
  if (auto allowed = CheckSigninRate(call.request); !allowed) return allowed.error();
  auto guestId = RequireText(call.body, "guestId");
  if (!guestId) return guestId.error();
  if (auto note = OptionalText(call.body, "note"); !note) return note.error();
  // 32 digits pass and 31 do not; 128 pass and 129 do not.
  if (guestId->size() < kMinGuestIdDigits || guestId->size() > kMaxGuestIdDigits || !IsHex(*guestId)) {
    return BadParameter("The guest identity must be 32 to 128 hexadecimal digits.");
  }
  // The guest identity is the guest's only credential: keep its hash, never the identity.
  auto account = storage_->FindOrCreateGuest(Sha256Hex(Lower(*guestId)), inDates_.Next(), clock_->Now());
  if (!account) return account.error();
  return IssueTokens(*account);
}

// Both fields must be there before the provider is compared, and the comparison is exact: "Google"
// is refused. The result is the federation id that accounts are looked up by.
Result<std::string> ServiceCore::VerifyFederation(const nlohmann::json& body) {
  auto provider = RequireText(body, "provider");
  if (!provider) return provider.error();
  auto idToken = RequireText(body, "idToken");
  if (!idToken) return idToken.error();
  if (*provider != "google") return BadParameter("Only Google sign-in is supported.");
  return signin_.Verify(*idToken);
}

// The ID token is verified before storage is asked for an account, so a refused token creates
// none.
Result<nlohmann::json> ServiceCore::FederationLogin(const Call& call) {
  if (auto allowed = CheckSigninRate(call.request); !allowed) return allowed.error();
  if (auto note = OptionalText(call.body, "note"); !note) return note.error();
  auto federationId = VerifyFederation(call.body);
  if (!federationId) return federationId.error();
  // The in-date is drawn before it is known whether the account exists, since that is found out
  // inside the storage call.
  auto account = storage_->FindOrCreateFederated(*federationId, inDates_.Next(), clock_->Now());
  if (!account) return account.error();
  return IssueTokens(*account);
}

// Trades a refresh token for a new pair. The old token is looked up by its hash and replaced in
// one storage call, so the new hashes must be ready before it.
Result<nlohmann::json> ServiceCore::RefreshTokens(const Call& call) {
  auto refresh = RequireText(call.body, "refreshToken");
  if (!refresh) return refresh.error();
  std::string access = RandomHex(kTokenBytes);
  std::string nextRefresh = RandomHex(kTokenBytes);
  Time now = clock_->Now();
  // The account's in-date is left empty: it is not known until RotateSession has found the old
  // session.
  storage::Session next{{},
                        Sha256Hex(access),
                        now + config_.accessTokenLifetime,
                        Sha256Hex(nextRefresh),
                        now + config_.refreshTokenLifetime};
  auto accountInDate = storage_->RotateSession(Sha256Hex(*refresh), now, next);
  if (!accountInDate) return accountInDate.error();
  // Two separate outcomes: an error above means storage failed, while an empty value here means no
  // session could be rotated for this token.
  if (!*accountInDate) return BadUnauthorized("The session has expired. Please sign in again.");
  auto account = storage_->FindAccount(**accountInDate);
  if (!account) return account.error();
  if (!*account) return BadUnauthorized("The session has expired. Please sign in again.");
  // The ban check needs the account, which is known only after the rotation. A banned account gets
  // an error instead of the new tokens.
  if (auto allowed = CheckNotBanned((*account)->inDate); !allowed) return allowed.error();
  return TokensAnswer(access, nextRefresh, config_.accessTokenLifetime, **account);
}

}  // namespace backend
