/*
 * Runs the blocking operations of a subclass on worker threads, either freely (Async) or in order
 * within a named lane (InLane). Each Async twin copies its arguments into a call, which RunGuarded
 * executes before the callback receives the answer on the same worker. The dispatcher's count is
 * raised before the work is handed over and lowered after the callback. StopWork ends the queue
 * and the workers, and must run while the subclass is still whole.
 */
#include "platform/backend/client.h"

#include <exception>

#include "engine/core/dispatcher.h"

namespace platform::backend {

const char* FederationProviderName(FederationType type) {
  switch (type) {
    case FederationType::Google:
      return "google";
  }
  // Reached only by a value outside the enumeration, so the caller still gets a valid string.
  return "google";
}

// Members are built in declaration order, so workers_ exists before lanes_ takes it. The queue
// receives a client whose subclass part is not built yet.
Client::Client(engine::Dispatcher* dispatcher)
    : dispatcher_(dispatcher), lanes_(workers_), queue_(std::make_unique<RequestQueue>(*this, dispatcher)) {}

Client::~Client() { StopWork(); }

void Client::StopWork() {
  queue_->Stop();
  workers_.JoinAll();
}

void Client::WaitForWork() {
  workers_.JoinAll();
  queue_->WaitUntilAnswered();
}

// An exception leaving a thread's function would end the program; here it becomes an ordinary
// failed answer, so the callback still runs and the work count is still lowered.
Answer Client::RunGuarded(const Call& call) {
  try {
    return call(*this);
  } catch (...) {
    return Answer::ClientRequestFailed();
  }
}

void Client::Async(Call call, Callback done) {
  // Counted on the calling thread, so no gap shows between the request and its worker's start. If
  // `done` begins another request, the count goes 1, 2, 1 and not through 0. `done` must not
  // throw, as RunGuarded covers only `call`.
  if (dispatcher_) dispatcher_->BeginWork();
  workers_.Run([this, call = std::move(call), done = std::move(done)] {
    Answer answer = RunGuarded(call);
    if (done) done(std::move(answer));
    if (dispatcher_) dispatcher_->EndWork();
  });
}

void Client::InLane(const std::string& lane, Call call, Callback done) {
  if (dispatcher_) dispatcher_->BeginWork();
  lanes_.Run(lane, [this, call = std::move(call), done = std::move(done)] {
    Answer answer = RunGuarded(call);
    if (done) done(std::move(answer));
    if (dispatcher_) dispatcher_->EndWork();
  });
}

void Client::Initialize(Callback done) {
  Async([](Client& client) { return client.InitializeNow(); }, std::move(done));
}

// ---- asynchronous twins ----

void Client::AsyncLoginWithStoredToken(Callback done) {
  Async([](Client& c) { return c.LoginWithStoredToken(); }, std::move(done));
}
void Client::AsyncGuestLogin(const std::string& note, Callback done) {
  // The note is captured by value because the caller's string may be gone when the worker runs.
  Async([note](Client& c) { return c.GuestLogin(note); }, std::move(done));
}
void Client::AsyncFederationLogin(const std::string& idToken, FederationType type, const std::string& note,
                                  Callback done) {
  Async([idToken, type, note](Client& c) { return c.FederationLogin(idToken, type, note); }, std::move(done));
}
void Client::AsyncLinkFederation(const std::string& idToken, FederationType type, Callback done) {
  Async([idToken, type](Client& c) { return c.LinkFederation(idToken, type); }, std::move(done));
}
void Client::AsyncCheckNickname(const std::string& nickname, Callback done) {
  Async([nickname](Client& c) { return c.CheckNickname(nickname); }, std::move(done));
}
void Client::AsyncCreateNickname(const std::string& nickname, Callback done) {
  Async([nickname](Client& c) { return c.CreateNickname(nickname); }, std::move(done));
}
void Client::AsyncUserInfo(Callback done) {
  Async([](Client& c) { return c.UserInfo(); }, std::move(done));
}
void Client::AsyncServerTime(Callback done) {
  Async([](Client& c) { return c.ServerTime(); }, std::move(done));
}
void Client::AsyncRefreshToken(Callback done) {
  Async([](Client& c) { return c.RefreshToken(); }, std::move(done));
}
void Client::AsyncReadOwnRows(const std::string& table, Callback done) {
  Async([table](Client& c) { return c.ReadOwnRows(table); }, std::move(done));
}
void Client::AsyncInsertRow(const std::string& table, const nlohmann::json& columns, Callback done) {
  // The table name is the lane, so inserts and updates of one table share an order, while other
  // tables do not wait for them.
  InLane(
      table, [table, columns](Client& c) { return c.InsertRow(table, columns); }, std::move(done));
}
void Client::AsyncUpdateRow(const std::string& table, const std::string& inDate, const std::string& ownerInDate,
                            const nlohmann::json& columns, Callback done) {
  InLane(
      table,
      [table, inDate, ownerInDate, columns](Client& c) { return c.UpdateRow(table, inDate, ownerInDate, columns); },
      std::move(done));
}
void Client::AsyncUpdateRankScore(const std::string& rankId, const std::string& table, const std::string& rowInDate,
                                  const nlohmann::json& columns, Callback done) {
  // This runs outside the table's lane, so a caller who needs the row written first should start
  // it from that write's callback.
  Async([rankId, table, rowInDate, columns](Client& c) { return c.UpdateRankScore(rankId, table, rowInDate, columns); },
        std::move(done));
}
void Client::AsyncRankList(const std::string& rankId, int limit, int offset, Callback done) {
  Async([rankId, limit, offset](Client& c) { return c.RankList(rankId, limit, offset); }, std::move(done));
}
void Client::AsyncOwnRank(const std::string& rankId, Callback done) {
  Async([rankId](Client& c) { return c.OwnRank(rankId); }, std::move(done));
}
void Client::AsyncRankByScore(const std::string& rankId, long long score, Callback done) {
  Async([rankId, score](Client& c) { return c.RankByScore(rankId, score); }, std::move(done));
}
void Client::AsyncValidateGoogleReceipt(const std::string& receipt, const std::string& description, bool subscription,
                                        Callback done) {
  Async([receipt, description,
         subscription](Client& c) { return c.ValidateGoogleReceipt(receipt, description, subscription); },
        std::move(done));
}

}  // namespace platform::backend
