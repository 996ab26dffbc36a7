// The signed-in account: linking to Google, its info, its nickname; and the server time.
#include "backend/json_body.h"
#include "backend/nickname.h"
#include "backend/service_core.h"
#include "backend/wire_values.h"

namespace backend {

namespace {

// Shared by the check and the set, so both judge a name by the same rules and compare the same
// folded form.
Result<Nickname> NicknameOf(const nlohmann::json& body) {
  auto raw = RequireText(body, "nickname");
  if (!raw) return raw.error();
  return CheckNickname(*raw);
}

}  // namespace

Result<nlohmann::json> ServiceCore::LinkFederation(const Call& call) {
  // The id to link comes out of the verified sign-in token, while the account is the one the call
  // is made for.
  auto federationId = VerifyFederation(call.body);
  if (!federationId) return federationId.error();
  auto linked = storage_->LinkFederation(call.account, *federationId);
  if (!linked) return linked.error();
  // Two layers of result: an error above means the storage call failed, whereas the outcome here
  // says what a working call did. Duplicate and Conflict are both refused, but tell the player
  // which side already has a link.
  switch (*linked) {
    case storage::WriteOutcome::Done:
      return nlohmann::json{{"federationId", *federationId}};
    case storage::WriteOutcome::Duplicate:
      return Duplicated("This Google account is already linked to another game account.");
    case storage::WriteOutcome::Conflict:
      return Duplicated("This game account is already linked to another Google account.");
    default:
      return NotFound("The account no longer exists.");
  }
}

Result<nlohmann::json> ServiceCore::AccountInfo(const Call& call) {
  auto account = storage_->FindAccount(call.account);
  if (!account) return account.error();
  // The Result holds an optional, empty when there is no such account; hence the double
  // dereference below, which needs both checks first.
  if (!*account) return NotFound("The account no longer exists.");
  const storage::Account& a = **account;
  return nlohmann::json{{"row",
                         {{"inDate", a.inDate},
                          {"nickname", TextOrNull(a.nickname)},
                          {"federationId", TextOrNull(a.federationId)},
                          {"guest", a.guest}}}};
}

// Reserves nothing: another account can take the name between this answer and SetNickname, which
// therefore handles a duplicate itself.
Result<nlohmann::json> ServiceCore::CheckNicknameFree(const Call& call) {
  auto nickname = NicknameOf(call.body);
  if (!nickname) return nickname.error();
  auto taken = storage_->IsNicknameTaken(nickname->folded, call.account);
  if (!taken) return taken.error();
  if (*taken) return Duplicated("This nickname is already in use.");
  return nlohmann::json::object();
}

Result<nlohmann::json> ServiceCore::SetNickname(const Call& call) {
  auto nickname = NicknameOf(call.body);
  if (!nickname) return nickname.error();
  // The text keeps the player's own spelling and is what the answer returns; the folded form goes
  // along for comparing names.
  auto set = storage_->SetNickname(call.account, nickname->text, nickname->folded);
  if (!set) return set.error();
  if (*set == storage::WriteOutcome::Duplicate) return Duplicated("This nickname is already in use.");
  // Any outcome other than Done or Duplicate is answered as a missing account.
  if (*set != storage::WriteOutcome::Done) return NotFound("The account no longer exists.");
  return nlohmann::json{{"nickname", nickname->text}};
}

Result<nlohmann::json> ServiceCore::ServerTime(const Call&) {
  return nlohmann::json{{"utcTime", FormatIsoMillis(clock_->Now())}};
}

}  // namespace backend
