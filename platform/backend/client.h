#pragma once
// The game's client of its back-end service. One interface with every operation the game
// uses, in three modes:
//
//   blocking       GuestLogin(...) and the others return the answer on the calling thread
//   asynchronous   AsyncGuestLogin(..., callback) and Async(call, callback) run the request
//                  on a worker thread of the client and call back on that worker
//   queued         Queue().Enqueue(call, callback) runs requests one after another on the
//                  queue's worker; Queue().Poll(), once a frame on the main thread, hands
//                  the answers to their callbacks in the order of the requests
//
// Writes of a game-data table made asynchronously (AsyncInsertRow, AsyncUpdateRow) go
// through one ordered lane per table, so writes made in quick succession reach the row in
// the order they were made and the row ends with the latest totals.
//
// Implementations: BackendClient (the real one, over the embedded service or HTTP) and
// FakeClient (scripted answers for tests). Every request in flight on a worker is counted as
// work in flight with the engine's dispatcher, so a headless frame waits for its answer.
//
// Blocking operations and properties are thread-safe. A subclass calls StopWork() first in
// its destructor, so no worker runs into a half-destroyed client. Destroy the client before
// the engine whose dispatcher it was given: its destructor waits for the work in flight.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/answer.h"
#include "platform/backend/ordered_lanes.h"
#include "platform/backend/request_queue.h"
#include "platform/backend/worker_threads.h"

namespace engine {
class Dispatcher;
}

namespace platform::backend {

enum class FederationType { Google };
// The provider's name on the wire: "google".
const char* FederationProviderName(FederationType type);

class Client {
 public:
  using Call = std::function<Answer(Client&)>;

  // `dispatcher` counts the work in flight; null counts nothing (tools, some tests).
  explicit Client(engine::Dispatcher* dispatcher = nullptr);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  virtual ~Client();

  // ---- start-up ----
  void Initialize(Callback done);  // asynchronous: the answer comes on a worker thread
  virtual bool IsInitialized() const = 0;

  // ---- accounts (blocking) ----
  virtual Answer LoginWithStoredToken() = 0;               // the refresh token kept from the last run
  virtual Answer GuestLogin(const std::string& note) = 0;  // the stored guest identity, made on first use
  virtual void DeleteGuestIdentity() = 0;                  // immediate: the next guest login is a new account
  virtual Answer FederationLogin(const std::string& idToken, FederationType type, const std::string& note) = 0;
  virtual Answer LinkFederation(const std::string& idToken, FederationType type) = 0;
  virtual std::optional<std::string> Nickname() const = 0;  // nullopt when none is set
  virtual std::string AccountInDate() const = 0;            // "" before a login
  virtual Answer CheckNickname(const std::string& nickname) = 0;
  virtual Answer CreateNickname(const std::string& nickname) = 0;
  virtual Answer UserInfo() = 0;
  virtual Answer ServerTime() = 0;
  virtual Answer RefreshToken() = 0;
  virtual std::string GoogleHashKey() const = 0;  // immediate, a developer aid

  // ---- game-data rows (blocking) ----
  virtual Answer ReadOwnRows(const std::string& table) = 0;
  virtual Answer InsertRow(const std::string& table, const nlohmann::json& columns) = 0;
  virtual Answer UpdateRow(const std::string& table, const std::string& inDate, const std::string& ownerInDate,
                           const nlohmann::json& columns) = 0;

  // ---- ranks (blocking) ----
  virtual Answer UpdateRankScore(const std::string& rankId, const std::string& table, const std::string& rowInDate,
                                 const nlohmann::json& columns) = 0;
  virtual Answer RankList(const std::string& rankId, int limit, int offset = 0) = 0;
  virtual Answer OwnRank(const std::string& rankId) = 0;
  virtual Answer RankByScore(const std::string& rankId, long long score) = 0;

  // ---- receipts (blocking) ----
  virtual Answer ValidateGoogleReceipt(const std::string& receipt, const std::string& description,
                                       bool subscription) = 0;

  // ---- asynchronous twins: the request on a worker, `done` called on that worker ----
  void AsyncLoginWithStoredToken(Callback done);
  void AsyncGuestLogin(const std::string& note, Callback done);
  void AsyncFederationLogin(const std::string& idToken, FederationType type, const std::string& note, Callback done);
  void AsyncLinkFederation(const std::string& idToken, FederationType type, Callback done);
  void AsyncCheckNickname(const std::string& nickname, Callback done);
  void AsyncCreateNickname(const std::string& nickname, Callback done);
  void AsyncUserInfo(Callback done);
  void AsyncServerTime(Callback done);
  void AsyncRefreshToken(Callback done);
  void AsyncReadOwnRows(const std::string& table, Callback done);
  void AsyncInsertRow(const std::string& table, const nlohmann::json& columns, Callback done);  // ordered lane
  void AsyncUpdateRow(const std::string& table, const std::string& inDate, const std::string& ownerInDate,
                      const nlohmann::json& columns, Callback done);  // ordered lane
  void AsyncUpdateRankScore(const std::string& rankId, const std::string& table, const std::string& rowInDate,
                            const nlohmann::json& columns, Callback done);
  void AsyncRankList(const std::string& rankId, int limit, int offset, Callback done);
  void AsyncOwnRank(const std::string& rankId, Callback done);
  void AsyncRankByScore(const std::string& rankId, long long score, Callback done);
  void AsyncValidateGoogleReceipt(const std::string& receipt, const std::string& description, bool subscription,
                                  Callback done);

  // ---- modes ----
  // Any blocking operation on a worker thread; `done` is called on that worker. An exception
  // thrown by `call` becomes a client-request failure.
  void Async(Call call, Callback done);
  // Like Async, but after every earlier call of the same lane has answered.
  void InLane(const std::string& lane, Call call, Callback done);
  RequestQueue& Queue() { return *queue_; }

  // Blocks until every asynchronous and queued request begun so far has answered (queued
  // answers still wait for Poll). For tests and shutdown.
  void WaitForWork();

 protected:
  // The work of Initialize, run on a worker.
  virtual Answer InitializeNow() = 0;
  // Stops the queue and joins every worker. Idempotent.
  void StopWork();

 private:
  // Runs `call` and turns an exception into a client-request failure.
  Answer RunGuarded(const Call& call);

  engine::Dispatcher* dispatcher_;
  WorkerThreads workers_;
  OrderedLanes lanes_;
  std::unique_ptr<RequestQueue> queue_;
};

}  // namespace platform::backend
