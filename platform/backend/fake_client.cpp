/*
 * Stands in for the real client by logging calls and replaying scripted answers. Operations that
 * return an Answer pass through Record, which appends the call and picks the reply in one locked
 * step. The state getters only read fields that the test, or a successful initialise or nickname
 * call, has set. One mutex guards the scripts, the call log and that state.
 */
#include "platform/backend/fake_client.h"

namespace platform::backend {

using nlohmann::json;

FakeClient::FakeClient(engine::Dispatcher* dispatcher) : Client(dispatcher) {}

// StopWork belongs in this destructor, not just the base's: workers call overrides that use the
// mutex and maps here, and these members are destroyed before the base destructor runs.
FakeClient::~FakeClient() { StopWork(); }

// ---- scripting ----

void FakeClient::Script(const std::string& operation, const Answer& answer) {
  std::lock_guard lock(mutex_);
  ScriptedAnswers& script = scripted_[operation];
  // Once the final answer has been handed out it is only a repeat, so a new script replaces it.
  // Script A, call, script B: the next call gets B. Without the call in between, B queues behind A
  // and the calls get A, then B.
  if (script.lastGiven) script.answers.clear();
  script.lastGiven = false;
  script.answers.push_back(answer);
}

void FakeClient::SetInitialized(bool initialized) {
  std::lock_guard lock(mutex_);
  initialized_ = initialized;
}

void FakeClient::SetNickname(std::optional<std::string> nickname) {
  std::lock_guard lock(mutex_);
  nickname_ = std::move(nickname);
}

void FakeClient::SetAccountInDate(const std::string& inDate) {
  std::lock_guard lock(mutex_);
  accountInDate_ = inDate;
}

void FakeClient::SetGoogleHashKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  googleHashKey_ = key;
}

// ---- what happened ----

std::vector<FakeClient::RecordedCall> FakeClient::Calls() const {
  // Returns a copy made under the lock, so the test can walk it while workers go on recording.
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<std::string> FakeClient::CallNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& call : calls_) names.push_back(call.operation);
  return names;
}

int FakeClient::CallCount(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const auto& call : calls_) count += call.operation == operation ? 1 : 0;
  return count;
}

json FakeClient::LastArguments(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  // Searches from the newest call backwards, so the first match is the latest one.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->operation == operation) return it->arguments;
  return nullptr;
}

// Forgets the recorded calls only; scripted answers and their position stay as they were.
void FakeClient::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

// The call is recorded before the answer is chosen, so failed calls show up in the log too. With A
// and B scripted, the first call pops A, the second returns B and leaves it in the queue with
// lastGiven set, and later calls return B again.
Answer FakeClient::Record(const std::string& operation, json arguments) {
  std::lock_guard lock(mutex_);
  calls_.push_back({operation, std::move(arguments)});
  auto it = scripted_.find(operation);
  // find rather than operator[], so an unscripted operation adds no empty entry to the map.
  if (it == scripted_.end() || it->second.answers.empty()) return Answer::Success();
  ScriptedAnswers& script = it->second;
  Answer answer = script.answers.front();
  if (script.answers.size() > 1)
    script.answers.pop_front();
  else
    script.lastGiven = true;  // the last one repeats
  return answer;
}

// ---- Client ----

Answer FakeClient::InitializeNow() {
  Answer answer = Record("Initialize", json::object());
  // Record has released the mutex by now. SetInitialized locks it again, which would deadlock if
  // it were still held, as std::mutex isn't recursive. A failed answer leaves the flag unchanged.
  if (answer.IsSuccess()) SetInitialized(true);
  return answer;
}

bool FakeClient::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

Answer FakeClient::LoginWithStoredToken() { return Record("LoginWithStoredToken", json::object()); }

Answer FakeClient::GuestLogin(const std::string& note) { return Record("GuestLogin", {{"note", note}}); }

// The answer is discarded, as there is no return value, but a scripted one is still used up.
void FakeClient::DeleteGuestIdentity() { Record("DeleteGuestIdentity", json::object()); }

Answer FakeClient::FederationLogin(const std::string& idToken, FederationType type, const std::string& note) {
  // The provider is stored as the text from FederationProviderName, so tests compare it with a
  // string, not an enum value.
  return Record("FederationLogin", {{"idToken", idToken}, {"provider", FederationProviderName(type)}, {"note", note}});
}

Answer FakeClient::LinkFederation(const std::string& idToken, FederationType type) {
  return Record("LinkFederation", {{"idToken", idToken}, {"provider", FederationProviderName(type)}});
}

std::optional<std::string> FakeClient::Nickname() const {
  std::lock_guard lock(mutex_);
  return nickname_;
}

std::string FakeClient::AccountInDate() const {
  std::lock_guard lock(mutex_);
  return accountInDate_;
}

Answer FakeClient::CheckNickname(const std::string& nickname) {
  return Record("CheckNickname", {{"nickname", nickname}});
}

Answer FakeClient::CreateNickname(const std::string& nickname) {
  Answer answer = Record("CreateNickname", {{"nickname", nickname}});
  // Nickname() changes only after a scripted or default success; a failure keeps the former name.
  // CheckNickname never changes it.
  if (answer.IsSuccess()) SetNickname(nickname);
  return answer;
}

Answer FakeClient::UserInfo() { return Record("UserInfo", json::object()); }
Answer FakeClient::ServerTime() { return Record("ServerTime", json::object()); }
Answer FakeClient::RefreshToken() { return Record("RefreshToken", json::object()); }

std::string FakeClient::GoogleHashKey() const {
  std::lock_guard lock(mutex_);
  return googleHashKey_;
}

Answer FakeClient::ReadOwnRows(const std::string& table) { return Record("ReadOwnRows", {{"table", table}}); }

Answer FakeClient::InsertRow(const std::string& table, const json& columns) {
  // The columns are nested whole under their own key, so a column called "table" can't collide
  // with the table argument.
  return Record("InsertRow", {{"table", table}, {"columns", columns}});
}

Answer FakeClient::UpdateRow(const std::string& table, const std::string& inDate, const std::string& ownerInDate,
                             const json& columns) {
  return Record("UpdateRow",
                {{"table", table}, {"inDate", inDate}, {"ownerInDate", ownerInDate}, {"columns", columns}});
}

Answer FakeClient::UpdateRankScore(const std::string& rankId, const std::string& table, const std::string& rowInDate,
                                   const json& columns) {
  return Record("UpdateRankScore",
                {{"rankId", rankId}, {"table", table}, {"rowInDate", rowInDate}, {"columns", columns}});
}

Answer FakeClient::RankList(const std::string& rankId, int limit, int offset) {
  // The offset is recorded even when the caller left it at its default, so expected arguments must
  // include "offset": 0.
  return Record("RankList", {{"rankId", rankId}, {"limit", limit}, {"offset", offset}});
}

Answer FakeClient::OwnRank(const std::string& rankId) { return Record("OwnRank", {{"rankId", rankId}}); }

Answer FakeClient::RankByScore(const std::string& rankId, long long score) {
  return Record("RankByScore", {{"rankId", rankId}, {"score", score}});
}

Answer FakeClient::ValidateGoogleReceipt(const std::string& receipt, const std::string& description,
                                         bool subscription) {
  return Record("ValidateGoogleReceipt",
                {{"receipt", receipt}, {"description", description}, {"subscription", subscription}});
}

}  // namespace platform::backend
