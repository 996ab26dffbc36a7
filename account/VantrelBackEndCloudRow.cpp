/*
 * Brings one cloud row up to the newest wallet totals, with one request under way at a time.
 * Changed columns gather in waiting_, move to inFlight_ when sent, and return to waiting_ beneath
 * newer values if the write fails. Kick decides whether work can start, and first has LearnRow
 * find the row's key when it is unknown. Each answer carries the session number it was sent under,
 * and Reset raises that number so that older answers are ignored. The code takes no lock: answers
 * are brought back to the main thread, and the other calls belong there too.
 */
#include "account/VantrelBackEndCloudRow.h"

#include <algorithm>
#include <future>
#include <memory>

#include "account/LoginPanel.h"
#include "account/VantrelBackEnd.h"
#include "engine/engine.h"
#include "platform/backend/client.h"

namespace {

using platform::backend::Answer;
using platform::backend::Client;

bool CloudRowOn() {
  // Kick and Flush both ask this, so totals that are waiting stay unsent while no account e-mail
  // is known.
  const std::optional<std::string> email = LoginPanel::accountEmail();
  return email && !email->empty();
}

// Unscaled time is used so that a slowed or paused game does not stretch the wait before a retry.
double Now() { return engine::Current().clock().unscaledTime(); }

// `into` keeps its own values; `older` fills in the columns it lacks.
void FillIn(nlohmann::json& into, const nlohmann::json& older) {
  // With {"coin": 700} in `into` and {"coin": 500, "vip": 2} in `older`, the result is {"coin":
  // 700, "vip": 2}.
  for (const auto& [column, value] : older.items())
    if (!into.contains(column)) into[column] = value;
}

const nlohmann::json* FirstRow(const Answer& answer) {
  const nlohmann::json& body = answer.Body();
  if (!body.is_object() || !body.contains("rows") || !body["rows"].is_array() || body["rows"].empty()) return nullptr;
  return &body["rows"][0];
}

std::string TextOf(const nlohmann::json& body, const char* key) {
  // Takes both forms of a text value, plain "abc" and wrapped {"S": "abc"}, so one helper reads
  // the key from an insert's answer and from a row.
  if (!body.is_object() || !body.contains(key)) return "";
  const nlohmann::json& value = body[key];
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object() && value.contains("S") && value["S"].is_string()) return value["S"].get<std::string>();
  return "";
}

// A failure that a later try may not meet.
bool Passes(const Answer& answer) {
  // A bad access token counts as passing because OnAnswer also starts a token refresh, and a later
  // try can then succeed.
  return answer.IsClientRequestFailure() || answer.IsServerError() || answer.IsMaintenance() ||
         answer.IsTooManyRequests() || answer.IsBadAccessToken();
}

}  // namespace

CloudRow& CloudRow::Instance() {
  // Created on first use and kept until the program ends, which is why the callbacks can capture
  // `this` without holding a reference.
  static CloudRow row;
  return row;
}

void CloudRow::Change(const nlohmann::json& columns) {
  // A later total replaces an earlier one: coin 500 and then 700 during a running request leaves
  // only 700 to send. Kick returns at once while busy, and the answer to that request calls it
  // again.
  for (const auto& [column, value] : columns.items()) waiting_[column] = value;
  Kick();
}

void CloudRow::EnsureRow(const nlohmann::json& wholeWallet) {
  if (!VantrelBackEnd::userRowIndate().empty()) return;
  // Kept apart from waiting_ because these totals may only create a row. If the account already
  // has one, Kick drops them, and the cloud's values are not overwritten by this wallet.
  firstRow_ = wholeWallet;
  Kick();
}

void CloudRow::Tick() {
  // Besides retries that are due, this picks up work Kick had to turn away, for example while the
  // client was not yet initialized.
  if (!busy_ && (!waiting_.empty() || !firstRow_.empty()) && Now() >= retryAt_) Kick();
}

void CloudRow::Reset() {
  // Without the new number, a late answer from the old session could clear busy_ during a new
  // request or put the old totals back into waiting_.
  ++session_;
  waiting_ = inFlight_ = firstRow_ = nlohmann::json::object();
  busy_ = false;
  retryAt_ = 0;
  backoff_ = kFirstRetrySeconds;
}

nlohmann::json CloudRow::Unacknowledged() const {
  nlohmann::json all = waiting_;
  // A waiting value is newer than the one in flight, so it wins. The first-row totals are not part
  // of this result, and Flush adds them itself.
  FillIn(all, inFlight_);
  return all;
}

void CloudRow::Kick() {
  if (busy_ || (waiting_.empty() && firstRow_.empty()) || Now() < retryAt_) return;
  const auto client = VantrelBackEnd::GetClient();
  if (!client || !client->IsInitialized() || !CloudRowOn()) return;
  if (VantrelBackEnd::userRowIndate().empty()) {
    LearnRow();
  } else {
    // The key is known, so the row exists and the totals meant for creating it are no longer
    // needed.
    firstRow_ = nlohmann::json::object();
    if (!waiting_.empty()) Send(false);
  }
}

// The read comes back through the request queue, on the main thread.
void CloudRow::LearnRow() {
  busy_ = true;
  const int session = session_;
  VantrelBackEnd::GetClient()->Queue().Enqueue([](Client& c) { return c.ReadOwnRows(VantrelBackEnd::kUserTable); },
                                               [this, session](Answer answer) {
                                                 if (session != session_) return;
                                                 // Must be cleared before Kick, which does nothing
                                                 // while busy_ is set.
                                                 busy_ = false;
                                                 if (!answer.IsSuccess()) {
                                                   // A failed read takes the same path as a failed
                                                   // write, but with no columns sent, so waiting_ is
                                                   // left as it is.
                                                   OnAnswer(session, answer, nlohmann::json::object(), false);
                                                   return;
                                                 }
                                                 if (const nlohmann::json* row = FirstRow(answer)) {
                                                   VantrelBackEnd::SetUserRowIndate(TextOf(*row, "inDate"));
                                                   Kick();
                                                   return;
                                                 }
                                                 // Changes made since are newer than the wallet
                                                 // passed to EnsureRow. Waiting {"coin": 700} with
                                                 // first-row totals of coin 500, vip 2 and vvip 0
                                                 // inserts 700, 2 and 0.
                                                 FillIn(waiting_, firstRow_);
                                                 firstRow_ = nlohmann::json::object();
                                                 Send(true);
                                               });
}

void CloudRow::Send(bool insert) {
  const auto client = VantrelBackEnd::GetClient();
  busy_ = true;
  // waiting_ starts again as an empty object, so changes made during the request collect
  // separately. inFlight_ keeps what was sent, for Unacknowledged and Flush.
  inFlight_ = std::exchange(waiting_, nlohmann::json::object());
  engine::Engine* engine = &engine::Current();
  // The callback takes its own copy of the session number and the columns, since Reset may change
  // both members before the answer arrives. It only posts, so that OnAnswer changes the members on
  // the main thread.
  auto done = [this, engine, session = session_, sent = inFlight_, insert](Answer answer) {
    engine->dispatcher().Post([this, session, sent, insert, answer] { OnAnswer(session, answer, sent, insert); });
  };
  if (insert)
    client->AsyncInsertRow(VantrelBackEnd::kUserTable, inFlight_, std::move(done));
  else
    client->AsyncUpdateRow(VantrelBackEnd::kUserTable, VantrelBackEnd::userRowIndate(), client->AccountInDate(),
                           inFlight_, std::move(done));
}

void CloudRow::OnAnswer(int session, const Answer& answer, const nlohmann::json& sent, bool insert) {
  if (session != session_) return;
  busy_ = false;
  inFlight_ = nlohmann::json::object();
  if (answer.IsSuccess()) {
    // The key is stored before Kick runs, or Kick would start another read instead of updating the
    // new row.
    if (insert) VantrelBackEnd::SetUserRowIndate(TextOf(answer.Body(), "inDate"));
    backoff_ = kFirstRetrySeconds;
    retryAt_ = 0;
    Kick();
    return;
  }
  FillIn(waiting_, sent);  // what changed meanwhile is newer than what failed
  engine::Engine& engine = engine::Current();
  if (insert && answer.StatusCode() == "409") {
    Kick();  // the row was made meanwhile (another device): learn its key and write to it
    return;
  }
  if (answer.IsBadAccessToken()) VantrelBackEnd::RefreshAccessTokenLater();
  if (!Passes(answer)) {
    engine.log().Error("the cloud wallet refused the write of " + sent.dump() + ": " + answer.ToString());
    // The refused columns were merged back above and are taken out again, so that Tick does not
    // repeat a write that was turned down for good.
    for (const auto& [column, value] : sent.items()) waiting_.erase(column);
    return;
  }
  engine.log().Info("cloud wallet write failed, tried again in " + std::to_string(backoff_) +
                    " s: " + answer.ToString());
  RetryLater();
}

void CloudRow::RetryLater() {
  // The current delay is used before it is doubled: the first failure waits kFirstRetrySeconds,
  // the next twice that, then four times, up to kLongestRetrySeconds. A successful write sets it
  // back.
  retryAt_ = Now() + backoff_;
  backoff_ = std::min(backoff_ * 2, kLongestRetrySeconds);
}

void CloudRow::Flush(std::chrono::milliseconds bound) {
  const auto client = VantrelBackEnd::GetClient();
  nlohmann::json columns = Unacknowledged();
  // Ignores busy_ and the retry time, as there is no later chance. Columns in flight are written
  // again because their answer is unknown, and repeating a total does not change it.
  FillIn(columns, firstRow_);
  if (!client || !client->IsInitialized() || !CloudRowOn() || columns.empty()) return;
  // After the write in flight, in the same lane, with blocking calls on the lane's worker; the
  // promise outlives a wait that gave up.
  auto answered = std::make_shared<std::promise<void>>();
  std::future<void> written = answered->get_future();
  client->InLane(
      VantrelBackEnd::kUserTable,
      [key = VantrelBackEnd::userRowIndate(), columns](Client& c) {
        std::string row = key;
        // The key may still be unknown here. It is read on the lane's worker, because LearnRow's
        // answer needs the main thread, which is blocked in the wait below.
        if (row.empty()) {
          const Answer rows = c.ReadOwnRows(VantrelBackEnd::kUserTable);
          if (!rows.IsSuccess()) return rows;
          if (const nlohmann::json* first = FirstRow(rows)) row = TextOf(*first, "inDate");
        }
        if (row.empty()) return c.InsertRow(VantrelBackEnd::kUserTable, columns);
        return c.UpdateRow(VantrelBackEnd::kUserTable, row, c.AccountInDate(), columns);
      },
      [answered](const Answer&) { answered->set_value(); });
  // Blocks the caller for at most `bound`. A timeout is only logged, and the job may still finish
  // later.
  if (written.wait_for(bound) != std::future_status::ready)
    engine::Current().log().Error("quitting before the cloud wallet acknowledged the last totals");
}
