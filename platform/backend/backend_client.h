#pragma once
// The game's back-end client over a transport (the embedded service or HTTP): every operation
// of Client as a request of the service's routes, the session it keeps, and its files.
//
// - Session: the access token (memory only) and the refresh token (also in session.json, for
//   the next run's LoginWithStoredToken). Every login and refresh replaces both; the tokens
//   never appear in an answer's body or in the log. A refresh the service refuses with 401
//   forgets the stored session. Refreshes take turns, since each one retires the token the
//   next would use. A signed-in request answered 401 renews the session once (one refresh for
//   every request that got its 401 with the same token) and is sent again.
// - Guest identity: read from guest_id, or made (NewGuestId) and written before the first
//   guest login, so a login whose answer is lost can be repeated with the same identity.
// - The account's in-date, nickname and federation id come from the logins' answers and are
//   updated by UserInfo, CreateNickname and LinkFederation.
// - A reply that never came or cannot be read answers status "0", "ClientRequestFailed",
//   "Could not reach the game server.", and the reason goes to the log.
// - Initialize opens the transport (the embedded database) and reads the stored session.
//
// Thread-safe. `log` (may be null) must outlive the client.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/backend/client.h"
#include "platform/backend/client_files.h"
#include "platform/backend/transport.h"

namespace engine {
class Log;
}

namespace platform::backend {

class BackendClient : public Client {
 public:
  BackendClient(std::unique_ptr<Transport> transport, ClientFiles files, engine::Dispatcher* dispatcher,
                engine::Log* log);
  ~BackendClient() override;

  bool IsInitialized() const override;
  Answer LoginWithStoredToken() override;
  Answer GuestLogin(const std::string& note) override;
  void DeleteGuestIdentity() override;
  Answer FederationLogin(const std::string& idToken, FederationType type, const std::string& note) override;
  Answer LinkFederation(const std::string& idToken, FederationType type) override;
  std::optional<std::string> Nickname() const override;
  std::string AccountInDate() const override;
  Answer CheckNickname(const std::string& nickname) override;
  Answer CreateNickname(const std::string& nickname) override;
  Answer UserInfo() override;
  Answer ServerTime() override;
  Answer RefreshToken() override;
  std::string GoogleHashKey() const override;
  Answer ReadOwnRows(const std::string& table) override;
  Answer InsertRow(const std::string& table, const nlohmann::json& columns) override;
  Answer UpdateRow(const std::string& table, const std::string& inDate, const std::string& ownerInDate,
                   const nlohmann::json& columns) override;
  Answer UpdateRankScore(const std::string& rankId, const std::string& table, const std::string& rowInDate,
                         const nlohmann::json& columns) override;
  Answer RankList(const std::string& rankId, int limit, int offset = 0) override;
  Answer OwnRank(const std::string& rankId) override;
  Answer RankByScore(const std::string& rankId, long long score) override;
  Answer ValidateGoogleReceipt(const std::string& receipt, const std::string& description, bool subscription) override;

  // The federation id the service reported for the account; nullopt for a guest.
  std::optional<std::string> FederationId() const;
  const Transport& transport() const { return *transport_; }

 protected:
  Answer InitializeNow() override;

 private:
  struct Send {
    std::string method;
    std::string path;
    nlohmann::json body;    // null sends no body
    bool signedIn = false;  // sends the access token
    std::map<std::string, std::string> query = {};
  };
  // Sends, and after a 401 renews the session once and sends again.
  Answer Request(const Send& send);
  Answer SendOnce(const Send& send, std::string* usedToken);
  // True when the session holds an access token newer than `usedToken` afterwards.
  bool RenewAfter(const std::string& usedToken);
  // A login or refresh answer: keeps its tokens and account and takes the tokens out of it.
  Answer KeepSession(Answer answer);
  Answer Refresh(const std::string& refreshToken);
  void Warn(const std::string& line) const;

  std::unique_ptr<Transport> transport_;
  ClientFiles files_;
  engine::Log* log_;

  mutable std::mutex mutex_;  // the session and the account below
  bool initialized_ = false;
  std::string accessToken_;
  std::string refreshToken_;
  std::string inDate_;
  std::optional<std::string> nickname_;
  std::optional<std::string> federationId_;

  std::mutex filesMutex_;    // writers of the client's files take turns
  std::mutex refreshMutex_;  // refreshes take turns
};

}  // namespace platform::backend
