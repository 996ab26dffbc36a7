/*
 * Holds the program's back-end client and the key of the account's wallet row behind one mutex,
 * and starts the calls that use them. Wallet changes are only filtered here, by whether an account
 * e-mail is known, and then handed to CloudRow, which this component ticks on each update and
 * flushes at quit. The rich rank is a chain of asynchronous calls: read the account's leaderboard
 * row, insert it if there is none, then post the score under that row's key. A token refresh
 * follows one rule, whether it blocks the caller or runs on a worker.
 */
#include "account/VantrelBackEnd.h"

#include <charconv>
#include <mutex>

#include "account/LoginPanel.h"
#include "account/VantrelBackEndCloudRow.h"
#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "foundation/GameProperty.h"
#include "platform/backend/client.h"
#include "platform/backend/client_factory.h"
#include "ui/UIController.h"

namespace {

using platform::backend::Answer;
using platform::backend::Client;

std::mutex stateMutex;  // guards rowInDate and client
std::string rowInDate;
std::shared_ptr<Client> client;

constexpr const char* kDefaultRankTableId = "1933feb3-037c-4bdd-a2a6-b3abcf8d9e03";

const char* ColumnOf(VantrelBackEnd::GameDbType type) {
  switch (type) {
    case VantrelBackEnd::GameDbType::VIP:
      return "vip";
    case VantrelBackEnd::GameDbType::VVIP:
      return "vvip";
    default:
      return "coin";
  }
}

// Row 0 of a plain "rows" answer; null when the list is missing or empty.
const nlohmann::json* FirstRow(const Answer& answer) {
  // The result points into the answer's body and is not a copy, so the caller must be done with it
  // while the answer is still alive.
  const nlohmann::json& body = answer.Body();
  if (!body.is_object() || !body.contains("rows") || !body["rows"].is_array() || body["rows"].empty()) return nullptr;
  return &body["rows"][0];
}

// A wrapped text value, row[key]["S"]; "" when absent.
std::string WrappedText(const nlohmann::json& row, const char* key) {
  if (!row.is_object() || !row.contains(key) || !row[key].is_object()) return "";
  const nlohmann::json& value = row[key];
  return value.contains("S") && value["S"].is_string() ? value["S"].get<std::string>() : "";
}

// A wrapped number, row[key]["N"] read as a decimal integer; nullopt when absent or not one.
std::optional<int> WrappedInt(const nlohmann::json& row, const char* key) {
  if (!row.is_object() || !row.contains(key) || !row[key].is_object() || !row[key].contains("N")) return std::nullopt;
  const nlohmann::json& n = row[key]["N"];
  // The service sends the number as text inside the wrapper, so {"N": "1500"} gives 1500 and a
  // bare JSON number under "N" gives nullopt.
  if (!n.is_string()) return std::nullopt;
  const std::string text = n.get<std::string>();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed. "12a" stops at the letter and is rejected, as are an empty
  // text and "3000000000", which does not fit an int.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string InsertedInDate(const Answer& answer) {
  const nlohmann::json& body = answer.Body();
  // The answer to an insert carries the key as plain text at the top of its body, unlike a row
  // that was read, where WrappedText has to unwrap it.
  return body.is_object() && body.contains("inDate") && body["inDate"].is_string() ? body["inDate"].get<std::string>()
                                                                                   : "";
}

bool CloudRowOn() {
  // A known, non-empty account e-mail is what marks an account as having a cloud row. For a guest
  // both UpdateGameDB methods return without doing anything.
  const std::optional<std::string> email = LoginPanel::accountEmail();
  return email && !email->empty();
}

void ShowLoginPanelAgain() {
  if (UIController* hub = UIController::Instance())
    if (hub->loginPanel) hub->loginPanel->gameObject().SetActive(true);
}

// The refresh rule, on the calling (answering) thread.
bool RefreshWith(Client& backend, engine::Engine* engine, int maxRepeatCount) {
  // With maxRepeatCount 3, three request failures or server errors in a row end in false. The next
  // attempt follows at once, without a pause, and a count of 0 makes no call at all.
  for (int attempt = 0; attempt < maxRepeatCount; ++attempt) {
    const Answer answer = backend.RefreshToken();
    if (answer.IsSuccess()) return true;
    if (answer.IsClientRequestFailure() || answer.IsServerError()) continue;
    // These answers say nothing against the session itself, so the refresh gives up without
    // sending the player back to the login panel.
    if (answer.IsMaintenance() || answer.IsTooManyRequests()) return false;
    // What is left is a refusal that another attempt would not change. The panel is shown through
    // the dispatcher because this code may be running on a worker, and scene objects belong to the
    // main thread.
    if (engine) {
      engine->log().Info(std::string(VantrelBackEnd::kBackToLoginLog) + "\n" + answer.ToString());
      engine->dispatcher().Post(ShowLoginPanelAgain);
    }
    return false;
  }
  return false;
}

// From the main thread the refresh goes to a worker, so the game never stalls on it.
void RefreshOffMainThread(Client& backend, engine::Engine* engine) {
  backend.Async(
      [engine](Client& c) {
        // One attempt only, and its result is dropped. The job reports success just to satisfy the
        // client, as no callback is passed; a refused session shows itself through the login
        // panel.
        RefreshWith(c, engine, 1);
        return Answer::Success();
      },
      nullptr);
}

void PostRank(Client& backend, engine::Engine* engine, const std::string& key, int value) {
  // The score is posted under the key of the account's leaderboard row, so that row must exist
  // first. The outcome is only logged, and a failed post is not repeated here.
  backend.AsyncUpdateRankScore(VantrelBackEnd::RankTableId(), VantrelBackEnd::kLeaderboardTable, key,
                               {{VantrelBackEnd::kRichColumn, value}}, [engine](Answer answer) {
                                 if (!engine) return;
                                 if (answer.IsSuccess())
                                   engine->log().Info("success rankd update");
                                 else
                                   engine->log().Info("fail rank update: " + answer.ToString());
                               });
}

}  // namespace

std::string VantrelBackEnd::userRowIndate() {
  std::lock_guard lock(stateMutex);
  return rowInDate;
}

void VantrelBackEnd::SetUserRowIndate(const std::string& inDate) {
  std::lock_guard lock(stateMutex);
  rowInDate = inDate;
}

std::shared_ptr<Client> VantrelBackEnd::GetClient() {
  // The lock is held while the client is made, so two first callers cannot make two clients.
  // std::mutex cannot be locked twice by one thread, so nothing called in here may use GetClient
  // or the row key accessors. The returned shared pointer keeps the client alive for its caller
  // even if SetClient replaces it meanwhile.
  std::lock_guard lock(stateMutex);
  if (!client) {
    engine::Engine& engine = engine::Current();
    client = platform::backend::MakeClient(platform::backend::ReadClientSettings(engine, engine.resources().textFolder),
                                           &engine.dispatcher(), &engine.log());
  }
  return client;
}

void VantrelBackEnd::SetClient(std::shared_ptr<Client> replacement) {
  CloudRow::Instance().Reset();  // another session: nothing of the old one's row is written
  std::shared_ptr<Client> old;
  {
    std::lock_guard lock(stateMutex);
    old = std::move(client);
    client = std::move(replacement);
  }
  // `old` stops its threads here, outside the lock: its answers may still read the state.
}

std::string VantrelBackEnd::RankTableId() {
  return engine::Current().settings().Get<std::string>("backend.rankTableId", kDefaultRankTableId);
}

void VantrelBackEnd::Awake() { instance_ = this; }

void VantrelBackEnd::OnDestroy() {
  // Cleared only when it is this component. If another one has run Awake since, Instance() must go
  // on returning that one.
  if (instance_.get() == this) instance_.Reset();
}

void VantrelBackEnd::UpdateGameDB(int coin, int vip, int vvip) {
  if (!CloudRowOn()) return;
  // This passes the whole wallet as a starting point, not as a change: CloudRow uses it only if
  // the account turns out to have no row.
  CloudRow::Instance().EnsureRow({{"coin", coin}, {"vip", vip}, {"vvip", vvip}});
}

void VantrelBackEnd::UpdateGameDB(GameDbType dbType, int value) {
  // A guest's totals never wait for a row: a Google account signed in later has its own.
  if (!CloudRowOn()) return;
  // The value is the new total of the column and not a difference, so sending it twice gives the
  // same result.
  CloudRow::Instance().Change({{ColumnOf(dbType), value}});
}

void VantrelBackEnd::OnGoogleSession(const Answer& federationLogin) {
  const nlohmann::json& body = federationLogin.Body();
  // json::value throws on anything but an object, hence the test before it.
  const nlohmann::json id = body.is_object() ? body.value("federationId", nlohmann::json()) : nlohmann::json();
  if (!id.is_string() || id.get<std::string>().empty()) return;
  LoginPanel::SetAccountEmail(id.get<std::string>());
  // The wallet and CloudRow are used on the main thread, while this method may run on another.
  // Reset must come before EnsureRow, because it empties the first-row totals that EnsureRow has
  // just stored.
  engine::Current().dispatcher().Post([] {
    CloudRow::Instance().Reset();
    GameProperty* wallet = GameProperty::Instance();
    CloudRow::Instance().EnsureRow(
        {{"coin", wallet->GetCoin()}, {"vip", wallet->GetVipCoupon()}, {"vvip", wallet->GetVVipCoupon()}});
  });
}

void VantrelBackEnd::RefreshAccessTokenLater() {
  if (const auto backend = GetClient()) RefreshOffMainThread(*backend, engine::CurrentOrNull());
}

void VantrelBackEnd::Update() { CloudRow::Instance().Tick(); }

void VantrelBackEnd::OnApplicationQuit() { CloudRow::Instance().Flush(kQuitWait); }

void VantrelBackEnd::UpdateRichKingRank(int value) {
  const auto backend = GetClient();
  if (!backend || !backend->IsInitialized()) return;
  engine::Engine* engine = &engine::Current();
  // The callbacks take a plain pointer, so a pending request does not keep the client alive. They
  // rely on the client still existing while it delivers its answers.
  Client* c = backend.get();
  c->AsyncReadOwnRows(kLeaderboardTable, [c, engine, value](Answer answer) {
    if (!answer.IsSuccess()) return;
    const nlohmann::json* row = FirstRow(answer);
    // With no row yet, the insert has to succeed before the rank can be posted, since the key for
    // the post comes from the insert's answer.
    if (!row) {
      c->AsyncInsertRow(kLeaderboardTable, {{kRichColumn, value}}, [c, engine, value](Answer inserted) {
        if (inserted.IsSuccess()) PostRank(*c, engine, InsertedInDate(inserted), value);
      });
      return;
    }
    const std::string key = WrappedText(*row, "inDate");
    // If the stored number is missing or unreadable, bestScore keeps its earlier value, which is
    // -1 before any read, so a total of 0 or more still passes the test below.
    if (const std::optional<int> stored = WrappedInt(*row, kRichColumn)) bestScore = *stored;
    // With 1500 stored, 1200 stops here, while 1500 and 1800 go on to PostRank.
    if (value < bestScore) return;  // the rank never goes down; an equal value is posted
    PostRank(*c, engine, key, value);
  });
}

bool VantrelBackEnd::RefreshAccessToken(int maxRepeatCount) {
  const auto backend = GetClient();
  return backend && RefreshWith(*backend, engine::CurrentOrNull(), maxRepeatCount);
}

void VantrelBackEnd::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["bestScore"] = bestScore.load();
  out["userRowIndate"] = userRowIndate();
  // Holds the changed columns that are waiting or in flight, so an empty object means no wallet
  // change is outstanding.
  out["cloudRowWaiting"] = CloudRow::Instance().Unacknowledged();
}
