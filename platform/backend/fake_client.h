#pragma once
// A back-end client for tests of the game: every operation answers what the test scripted for
// it and records that it was called. The modes are the real ones (asynchronous twins answer
// on a worker, the request queue answers through Poll), so a test drives the same threads
// the game sees; WaitForWork() or a headless engine frame waits for them.
//
//   FakeClient fake(&engine.dispatcher());
//   fake.Script("GuestLogin", Answer::Failure("401", "BadUnauthorizedException", "bad"));
//   fake.Script("GuestLogin", Answer::Success({{"inDate", "x"}}));
//   ... the game logs in twice ...
//   EXPECT_EQ(fake.CallNames(), (std::vector<std::string>{"GuestLogin", "DeleteGuestIdentity", "GuestLogin"}));
//
// - Operation names are the blocking operations' names ("Initialize", "ReadOwnRows", ...);
//   an Async twin records the same name as the blocking one.
// - Answers scripted for an operation are given in order; the last one repeats until a new
//   one is scripted. With none scripted an operation answers success with an empty body.
// - The only state it keeps by itself: IsInitialized becomes true when Initialize answers
//   success, and a successful CreateNickname sets Nickname. The rest is set by the test.
// - Thread-safe: workers call it while the test scripts and reads it.

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/client.h"

namespace platform::backend {

class FakeClient : public Client {
 public:
  struct RecordedCall {
    std::string operation;     // "UpdateRow"
    nlohmann::json arguments;  // {"table": "user", "inDate": "...", "ownerInDate": "...", "columns": {...}}
  };

  explicit FakeClient(engine::Dispatcher* dispatcher = nullptr);
  ~FakeClient() override;

  // ---- scripting ----
  void Script(const std::string& operation, const Answer& answer);
  void SetInitialized(bool initialized);
  void SetNickname(std::optional<std::string> nickname);
  void SetAccountInDate(const std::string& inDate);
  void SetGoogleHashKey(const std::string& key);

  // ---- what happened ----
  std::vector<RecordedCall> Calls() const;
  std::vector<std::string> CallNames() const;
  int CallCount(const std::string& operation) const;
  // The arguments of the last call of `operation`; null when it was never called.
  nlohmann::json LastArguments(const std::string& operation) const;
  void ClearCalls();

  // ---- Client ----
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

 protected:
  Answer InitializeNow() override;

 private:
  // Records the call and gives the next scripted answer.
  Answer Record(const std::string& operation, nlohmann::json arguments);

  mutable std::mutex mutex_;
  struct ScriptedAnswers {
    std::deque<Answer> answers;
    bool lastGiven = false;  // the one left has been given and now only repeats
  };
  std::map<std::string, ScriptedAnswers> scripted_;
  std::vector<RecordedCall> calls_;
  bool initialized_ = false;
  std::optional<std::string> nickname_;
  std::string accountInDate_;
  std::string googleHashKey_ = "fake-hash-key";
};

}  // namespace platform::backend
