/*
 * Carries out the game's back-end operations as requests over a transport and keeps the login
 * session they depend on. An operation fills a Send, which goes through Request and SendOnce to
 * the transport and comes back as an Answer; logins and refreshes also pass through KeepSession,
 * which stores the tokens and account. A signed-in request answered 401 goes through RenewAfter
 * and Refresh before its second try. Where locks nest, the order is refreshMutex_, then mutex_,
 * then filesMutex_, and mutex_ is not held while a request is being sent.
 */
#include "platform/backend/backend_client.h"

#include <openssl/evp.h>

#include <fstream>
#include <vector>

#include "engine/core/log.h"

namespace platform::backend {

namespace {

using nlohmann::json;

// Null, which the callers pass for a missing field, and any other value that is not a string both
// give nullopt.
std::optional<std::string> OptionalText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

// "/v1/ranks/" + rankId + "/me": a name of the game's (a table, a rank id, an in-date) is one
// path segment; the HTTP transport encodes it.
std::string Segment(const std::string& name) { return "/" + name; }

std::string Base64(const unsigned char* bytes, int size) {
  // Base64 takes four characters for each started group of three bytes, and EVP_EncodeBlock adds a
  // terminating NUL. A 20-byte digest needs 4 * 7 + 1 = 29 bytes here, and the returned length,
  // 28, leaves out the NUL.
  std::vector<unsigned char> out(4 * ((static_cast<std::size_t>(size) + 2) / 3) + 1);
  const int length = EVP_EncodeBlock(out.data(), bytes, size);
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(length));
}

}  // namespace

BackendClient::BackendClient(std::unique_ptr<Transport> transport, ClientFiles files, engine::Dispatcher* dispatcher,
                             engine::Log* log)
    : Client(dispatcher), transport_(std::move(transport)), files_(std::move(files)), log_(log) {}

// Called in this destructor rather than left to the base class, because transport_, files_ and the
// mutexes are destroyed before the base destructor runs.
BackendClient::~BackendClient() { StopWork(); }

void BackendClient::Warn(const std::string& line) const {
  if (log_) log_->Error("back-end: " + line);
}

// ---- requests ----

// A signed-in call that finds its access token expired renews the session once and is sent
// again, so an hour of play never ends in empty pages or silent failures. Only a refresh the
// service refuses leaves the 401 for the game, which then asks for a new login.
Answer BackendClient::Request(const Send& send) {
  std::string usedToken;
  Answer answer = SendOnce(send, &usedToken);
  // Calls that are not signed in stop here. Refresh depends on that: it sends through Request
  // while its caller holds refreshMutex_, so a renewal from inside it would lock the same mutex
  // again. The answer to the second send is returned whatever it is, so a second 401 starts no
  // further renewal.
  if (!send.signedIn || !answer.IsBadAccessToken() || !RenewAfter(usedToken)) return answer;
  return SendOnce(send, nullptr);
}

// One refresh at a time: a call that waited while another renewed the token it used finds a
// new token and sends with it, so every call that got a 401 together shares one refresh.
bool BackendClient::RenewAfter(const std::string& usedToken) {
  // Held until the refresh has been answered and stored. The session lock below is released
  // earlier, since KeepSession takes it again and std::mutex cannot be locked twice by one thread.
  std::lock_guard turn(refreshMutex_);
  std::string refresh;
  {
    std::lock_guard lock(mutex_);
    // Suppose two calls both got a 401 with token A. The first renews it to B; the second then
    // enters, sees B differ from its A, and returns without spending another refresh.
    if (!accessToken_.empty() && accessToken_ != usedToken) return true;
    refresh = refreshToken_;
  }
  if (refresh.empty()) return false;
  return Refresh(refresh).IsSuccess();
}

Answer BackendClient::SendOnce(const Send& send, std::string* usedToken) {
  ::backend::Request request;
  request.method = send.method;
  request.path = send.path;
  request.query = send.query;
  request.peer = "embedded";
  if (!send.body.is_null()) request.body = send.body.dump(-1, ' ', false, json::error_handler_t::replace);
  if (send.signedIn) {
    // The token is copied to usedToken under the same lock that reads it for the header, so
    // RenewAfter compares against exactly what was sent. The lock ends with this block, before the
    // transport is called, so a slow reply does not hold up readers of the session.
    std::lock_guard lock(mutex_);
    if (!accessToken_.empty()) request.authorization = "Bearer " + accessToken_;
    if (usedToken) *usedToken = accessToken_;
  }
  const TransportReply reply = transport_->Send(request);
  // Status 0 is the transport's sign that no reply came; its failure text goes to the log, and the
  // caller gets the general client failure.
  if (reply.status == 0) {
    Warn(send.method + " " + send.path + " got no answer from the " + transport_->Describe() + ": " + reply.failure);
    return Answer::ClientRequestFailed();
  }
  Answer answer = Answer::FromReply(reply.status, reply.body);
  // The answer now carries status "0", so the status that really arrived is logged from the reply.
  if (answer.IsClientRequestFailure())
    Warn(send.method + " " + send.path + " got an answer the game cannot read (status " + std::to_string(reply.status) +
         ")");
  return answer;
}

// Passes a failed answer through untouched. On success the tokens are taken out of the body first,
// then the fields are checked before any member is set, so a malformed login answer leaves the
// previous session in place.
Answer BackendClient::KeepSession(Answer answer) {
  if (!answer.IsSuccess()) return answer;
  const json access = answer.TakeFromBody("accessToken");
  const json refresh = answer.TakeFromBody("refreshToken");
  const json& body = answer.Body();
  if (!access.is_string() || !refresh.is_string() || !body.contains("inDate") || !body["inDate"].is_string()) {
    Warn("a login answer without its tokens or account");
    return Answer::ClientRequestFailed();
  }
  // The file is written under the session's lock, so racing logins leave the file holding
  // the token the client holds.
  std::lock_guard lock(mutex_);
  accessToken_ = access.get<std::string>();
  refreshToken_ = refresh.get<std::string>();
  inDate_ = body["inDate"].get<std::string>();
  // Overwritten even when the field is absent, so a nickname or federation id from a previously
  // signed-in account does not linger.
  nickname_ = OptionalText(body.value("nickname", json()));
  federationId_ = OptionalText(body.value("federationId", json()));
  std::lock_guard files(filesMutex_);
  const std::string failure = files_.WriteRefreshToken(refreshToken_);
  // Failing to write the file does not fail the login: the session works for this run, but the new
  // token is not there for the next.
  if (!failure.empty()) Warn("the session is not kept for the next run: " + failure);
  return answer;
}

// ---- start-up ----

Answer BackendClient::InitializeNow() {
  // When the transport does not open, the method returns before initialized_ is set and before the
  // stored session is read.
  const std::string failure = transport_->Open();
  if (!failure.empty()) {
    Warn("cannot start the " + transport_->Describe() + ": " + failure);
    return Answer::ClientRequestFailed();
  }
  std::string stored;
  {
    std::lock_guard files(filesMutex_);
    stored = files_.ReadRefreshToken();
  }
  std::lock_guard lock(mutex_);
  // The stored token fills an empty slot only, so a token the client already holds is not replaced
  // by the one read from the file.
  if (refreshToken_.empty()) refreshToken_ = stored;
  initialized_ = true;
  return Answer::Success();
}

bool BackendClient::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

// ---- accounts ----

Answer BackendClient::Refresh(const std::string& refreshToken) {
  // The caller must hold refreshMutex_. The request is not marked signed in: it carries the
  // refresh token in its body and no access token.
  Answer answer = Request({"POST", "/v1/auth/refresh", {{"refreshToken", refreshToken}}});
  if (answer.IsBadAccessToken()) {
    // The stored session is dead; forget it, unless a login replaced it meanwhile.
    std::lock_guard lock(mutex_);
    // The comparison and the deletion happen under one session lock, so a login finishing
    // meanwhile cannot have its fresh token wiped. Other failures, such as no reply, keep the
    // stored token for a later try.
    if (refreshToken_ == refreshToken) {
      refreshToken_.clear();
      accessToken_.clear();
      std::lock_guard files(filesMutex_);
      files_.DeleteSession();
    }
  }
  return KeepSession(std::move(answer));
}

Answer BackendClient::LoginWithStoredToken() { return RefreshToken(); }

Answer BackendClient::RefreshToken() {
  std::lock_guard turn(refreshMutex_);
  std::string token;
  {
    std::lock_guard lock(mutex_);
    token = refreshToken_;
  }
  // Answered locally, without a request, in the same form as a refused session, so
  // IsBadAccessToken is true in both cases.
  if (token.empty())
    return Answer::Failure("401", "BadUnauthorizedException", "There is no saved login on this device.");
  return Refresh(token);
}

Answer BackendClient::GuestLogin(const std::string& note) {
  std::string guestId;
  {
    // Held from the read through the write, so that of two first guest logins at once, the second
    // finds the identity the first one wrote. It is released before the request is sent.
    std::lock_guard files(filesMutex_);
    guestId = files_.ReadGuestId();
    if (guestId.empty()) {
      guestId = NewGuestId();
      if (guestId.empty()) {
        Warn("no random source for a guest identity");
        return Answer::ClientRequestFailed();
      }
      const std::string failure = files_.WriteGuestId(guestId);
      // The login still goes ahead with the new identity, but a later call will not find it in the
      // file.
      if (!failure.empty()) Warn("the guest identity is not kept for the next run: " + failure);
    }
  }
  return KeepSession(Request({"POST", "/v1/auth/guest", {{"guestId", guestId}, {"note", note}}}));
}

void BackendClient::DeleteGuestIdentity() {
  std::lock_guard files(filesMutex_);
  files_.DeleteGuestId();
}

Answer BackendClient::FederationLogin(const std::string& idToken, FederationType type, const std::string& note) {
  return KeepSession(Request({"POST",
                              "/v1/auth/federation",
                              {{"provider", FederationProviderName(type)}, {"idToken", idToken}, {"note", note}}}));
}

Answer BackendClient::LinkFederation(const std::string& idToken, FederationType type) {
  Answer answer =
      Request({"POST", "/v1/account/link", {{"provider", FederationProviderName(type)}, {"idToken", idToken}}, true});
  // Linking leaves the tokens, in-date and nickname as they are; the federation id is taken from
  // the answer and becomes nullopt if the answer has none.
  if (answer.IsSuccess()) {
    std::lock_guard lock(mutex_);
    federationId_ = OptionalText(answer.Body().value("federationId", json()));
  }
  return answer;
}

std::optional<std::string> BackendClient::Nickname() const {
  std::lock_guard lock(mutex_);
  return nickname_;
}

std::string BackendClient::AccountInDate() const {
  std::lock_guard lock(mutex_);
  return inDate_;
}

std::optional<std::string> BackendClient::FederationId() const {
  std::lock_guard lock(mutex_);
  return federationId_;
}

Answer BackendClient::CheckNickname(const std::string& nickname) {
  return Request({"POST", "/v1/nickname/check", {{"nickname", nickname}}, true});
}

Answer BackendClient::CreateNickname(const std::string& nickname) {
  Answer answer = Request({"PUT", "/v1/account/nickname", {{"nickname", nickname}}, true});
  if (answer.IsSuccess()) {
    std::lock_guard lock(mutex_);
    // If the answer does not repeat the nickname, the requested one is kept: asking for "Ann" and
    // getting {} back stores "Ann".
    nickname_ = OptionalText(answer.Body().value("nickname", json(nickname)));
  }
  return answer;
}

Answer BackendClient::UserInfo() {
  Answer answer = Request({"GET", "/v1/account/me", nullptr, true});
  // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
  // of the method. An answer without "row" gives null, and the stored account stays unchanged.
  const json& row = answer.Body().is_object() ? answer.Body().value("row", json()) : json();
  if (answer.IsSuccess() && row.is_object()) {
    std::lock_guard lock(mutex_);
    nickname_ = OptionalText(row.value("nickname", json()));
    federationId_ = OptionalText(row.value("federationId", json()));
  }
  return answer;
}

// Sent without the access token, so it does not depend on a login and a 401 triggers no renewal.
Answer BackendClient::ServerTime() { return Request({"GET", "/v1/time", nullptr}); }

// The base64 SHA-1 of the installed game program, which a sign-in provider's console asks
// for to recognise the app; "" when the program cannot be read.
std::string BackendClient::GoogleHashKey() const {
  // On Linux this path leads to the running executable itself, wherever it is installed.
  std::ifstream program("/proc/self/exe", std::ios::binary);
  if (!program) return "";
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  EVP_DigestInit_ex(context, EVP_sha1(), nullptr);
  std::vector<char> buffer(1 << 16);
  // The last read usually comes up short and reports failure, so gcount decides whether bytes
  // remain to be hashed. A program of 100000 bytes is taken as 65536, then 34464, and the next
  // read gets 0 and ends the loop.
  while (program.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || program.gcount() > 0)
    EVP_DigestUpdate(context, buffer.data(), static_cast<std::size_t>(program.gcount()));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(context, digest, &size);
  EVP_MD_CTX_free(context);
  return Base64(digest, static_cast<int>(size));
}

// ---- game-data rows ----

Answer BackendClient::ReadOwnRows(const std::string& table) {
  // The request names no owner; the access token is what identifies the player.
  return Request({"GET", "/v1/tables" + Segment(table) + "/rows", nullptr, true});
}

Answer BackendClient::InsertRow(const std::string& table, const json& columns) {
  return Request({"POST", "/v1/tables" + Segment(table) + "/rows", {{"columns", columns}}, true});
}

Answer BackendClient::UpdateRow(const std::string& table, const std::string& inDate, const std::string& ownerInDate,
                                const json& columns) {
  // The row's in-date goes into the path and its owner's into the body, so swapping the two string
  // arguments would compile and address a different row.
  return Request({"PUT",
                  "/v1/tables" + Segment(table) + "/rows" + Segment(inDate),
                  {{"ownerInDate", ownerInDate}, {"columns", columns}},
                  true});
}

// ---- ranks ----

Answer BackendClient::UpdateRankScore(const std::string& rankId, const std::string& table, const std::string& rowInDate,
                                      const json& columns) {
  return Request({"PUT",
                  "/v1/ranks" + Segment(rankId) + "/score",
                  {{"table", table}, {"rowInDate", rowInDate}, {"columns", columns}},
                  true});
}

Answer BackendClient::RankList(const std::string& rankId, int limit, int offset) {
  // The initializer follows the field order of Send: method, path, body, signedIn, query. The null
  // is needed to reach the later fields and means no body. Limit and offset are sent as decimal
  // text without a range check here.
  return Request({"GET",
                  "/v1/ranks" + Segment(rankId),
                  nullptr,
                  true,
                  {{"limit", std::to_string(limit)}, {"offset", std::to_string(offset)}}});
}

Answer BackendClient::OwnRank(const std::string& rankId) {
  return Request({"GET", "/v1/ranks" + Segment(rankId) + "/me", nullptr, true});
}

Answer BackendClient::RankByScore(const std::string& rankId, long long score) {
  return Request(
      {"GET", "/v1/ranks" + Segment(rankId) + "/by-score", nullptr, true, {{"score", std::to_string(score)}}});
}

// ---- receipts ----

Answer BackendClient::ValidateGoogleReceipt(const std::string& receipt, const std::string& description,
                                            bool subscription) {
  // The flag is sent as a JSON boolean, not as text. The verdict comes back as the answer itself,
  // and nothing about the receipt is kept in the client.
  return Request({"POST",
                  "/v1/receipts/google",
                  {{"receipt", receipt}, {"description", description}, {"subscription", subscription}},
                  true});
}

}  // namespace platform::backend
