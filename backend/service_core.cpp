/*
 * Takes a request from routing to a serialized answer, and holds checks for the route handlers to
 * share. ServiceCore::Handle matches the route, authenticates the caller where the route asks for
 * it, parses the body and gathers the results in a Call. The handler returns JSON or an Error, and
 * Answer turns either into a Response. Receipt outcomes take one more step, through NoteReceipt,
 * before the answer leaves.
 */
#include "backend/service_core.h"

#include <cstdio>

#include "backend/json_body.h"
#include "backend/routes.h"
#include "backend/utf8.h"

namespace backend {

namespace {

// The replace handler writes U+FFFD for invalid UTF-8 in a string; the default strict one would
// make dump throw.
Response Answer(const Result<nlohmann::json>& result) {
  if (!result) return ErrorResponse(result.error());
  return Response{200, result->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), {}};
}

// Query values and path parameters come from outside too: they must be UTF-8.
bool AllUtf8(const Request& request, const std::map<std::string, std::string>& params) {
  for (const auto& [name, value] : request.query) {
    if (!IsValidUtf8(name) || !IsValidUtf8(value)) return false;
  }
  for (const auto& [name, value] : params) {
    if (!IsValidUtf8(value)) return false;
  }
  return IsValidUtf8(request.path);
}

// What a banned player reads in the game, which shows a 403's message as it is.
std::string BanMessage(const std::string& reason) {
  if (reason.empty()) return "This account has been banned.";
  return "This account has been banned: " + reason;
}

}  // namespace

// Members are initialized in the order the class declares them, so config_, storage_ and clock_
// must stay ahead of those built from them. The parameters are moved from by then, which is why
// later initializers read the members.
ServiceCore::ServiceCore(ServiceConfig config, std::unique_ptr<storage::Storage> storage, std::shared_ptr<Clock> clock,
                         std::unique_ptr<ReceiptValidator> receipts)
    : config_(std::move(config)),
      storage_(std::move(storage)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()),
      receipts_(receipts ? std::move(receipts) : MakeReceiptValidator(config_.receipts)),
      inDates_(*clock_),
      faults_(config_.faults, *clock_),
      signins_(config_.limits.signinsPerMinute, config_.limits.signinBurst, *clock_),
      signin_(config_.signin, config_.development, clock_),
      readiness_([this] { return storage_->ProbeServices(); }) {}

// The order of the checks: faults that hit every request, the route, the size of the body,
// the caller, the caller's faults, then the body and the handler.
// Health probes skip the faults: they say whether the process and its database answer.
Response ServiceCore::Handle(const Request& request, const Route** matched) {
  // Matching runs before the faults because only the route tells a probe apart. A failed match is
  // reported after them, so a fault can answer for an unknown path too.
  auto match = MatchRoute(request.method, request.path);
  bool probe = match && match->route->access == Access::Probe;
  if (!probe) {
    if (auto fault = faults_.BeforeRouting()) return ErrorResponse(*fault);
  }
  if (!match) return ErrorResponse(match.error());
  const Route& route = *match->route;
  // Set before the remaining checks, so that a request they refuse is still counted under its
  // route.
  if (matched) *matched = &route;
  if (request.body.size() > kMaxBodyBytes)
    return ErrorResponse(BadParameter("The request body is larger than 64 KiB."));
  if (!AllUtf8(request, match->params)) return ErrorResponse(BadParameter("The request is not valid UTF-8."));

  Call call{request, std::move(match->params), nlohmann::json::object(), {}, {}};
  if (route.access == Access::SignedIn) {
    // A score post checks the caller's history: it comes with the token lookup.
    bool scorePost = route.handler == &ServiceCore::UpdateRankScore;
    auto account = Authenticate(request, scorePost ? &call.scoreHistory : nullptr);
    if (!account) return ErrorResponse(account.error());
    call.account = *account;
  }
  // Needs the account, so it follows Authenticate. Callers on routes without a sign-in are told
  // apart by peer, with a prefix that marks the key as one.
  if (auto fault = faults_.ForCaller(call.account.empty() ? "peer:" + request.peer : call.account)) {
    return ErrorResponse(*fault);
  }
  if (route.body == Body::Json) {
    auto body = ParseBody(request.body, false);
    if (!body) return ErrorResponse(body.error());
    call.body = std::move(*body);
  }
  auto answer = (this->*route.handler)(call);
  if (route.handler == &ServiceCore::ValidateGoogleReceipt) NoteReceipt(call, answer);
  return Answer(answer);
}

// A success is only counted; a refusal is counted by its code and also stored. When storing fails,
// the player's answer stays the same and stderr gets a line.
void ServiceCore::NoteReceipt(const Call& call, const Result<nlohmann::json>& answer) {
  if (answer) return metrics_.ReceiptCredited();
  const Error& error = answer.error();
  if (error.status >= 500) return;  // our own failure, not a refusal of the receipt
  metrics_.ReceiptRefused(error.code);
  storage::OperatorRecords records(storage_->Sql());
  auto now = clock_->Now().time_since_epoch().count();
  if (!records.RecordRefusal(storage::Refusal{call.account, error.code, error.message, now})) {
    std::fprintf(stderr, "backend: a refused receipt could not be recorded\n");
  }
}

Result<std::string> ServiceCore::Authenticate(const Request& request,
                                              std::optional<std::optional<storage::ScoreHistory>>* history) {
  constexpr std::string_view kScheme = "bearer ";
  const std::string& header = request.authorization;
  if (header.empty()) return BadUnauthorized("Please sign in first.");
  // Strictly longer than the 7 characters of the scheme, so "Bearer " with nothing after it is
  // refused.
  bool bearer = header.size() > kScheme.size();
  for (size_t i = 0; bearer && i < kScheme.size(); ++i) {
    // Only the header's side is lowered, so kScheme must stay in lower case. The cast to unsigned
    // char is needed because tolower is undefined for negative values.
    bearer = static_cast<char>(std::tolower(static_cast<unsigned char>(header[i]))) == kScheme[i];
  }
  if (!bearer) return BadUnauthorized("The access token is missing or not a bearer token.");
  // Storage is asked by the token's hash and does not see the token itself.
  const std::string hash = Sha256Hex(header.substr(kScheme.size()));
  std::optional<storage::ScoreHistory> found;
  auto owner = history ? storage_->OwnerWithScoreHistory(hash, clock_->Now(), config_.rankTableId, &found)
                       : storage_->OwnerOfAccessToken(hash, clock_->Now());
  // Filled only when the token has an owner. A set outer optional around an empty inner one then
  // means that the lookup ran but gave no history.
  if (owner && *owner && history) *history = std::move(found);
  if (!owner) return owner.error();
  if (!*owner) return BadUnauthorized("The access token is invalid or has expired.");
  if ((*owner)->banReason) return Forbidden(BanMessage(*(*owner)->banReason));
  return (*owner)->account;
}

// An account that is not found passes as Ok; only a ban reason gives the 403.
Status ServiceCore::CheckNotBanned(const std::string& inDate) {
  auto account = storage::OperatorRecords(storage_->Sql()).FindAccount(inDate);
  if (!account) return account.error();
  if (*account && (*account)->banReason) return Forbidden(BanMessage(*(*account)->banReason));
  return Ok();
}

// at() throws when the parameter is missing, so this is only for routes with {table} in their
// path. CheckRankId needs {rankId} in the same way.
Result<const GameTable*> ServiceCore::Table(const Call& call) {
  const GameTable* table = FindGameTable(call.params.at("table"));
  if (!table) return NotFound("There is no game-data table named " + Quote(call.params.at("table")) + ".");
  return table;
}

// One unknown name or unfit value fails the whole object, so a handler never gets part of the
// columns.
Result<storage::Columns> ServiceCore::Columns(const GameTable& table, const nlohmann::json& body) {
  auto columns = RequireObject(body, "columns");
  if (!columns) return columns.error();
  storage::Columns out;
  for (const auto& [name, value] : (*columns)->items()) {
    if (!table.HasColumn(name)) {
      return BadParameter("The table " + table.name + " has no column " + Quote(name) + ".");
    }
    auto number = AsInt32(value);
    if (!number) return BadParameter("The column " + Quote(name) + " must be a 32-bit integer.");
    out[name] = *number;
  }
  return out;
}

Status ServiceCore::CheckRankId(const Call& call) {
  if (call.params.at("rankId") != config_.rankTableId) return NotFound("There is no rank table with this id.");
  return Ok();
}

}  // namespace backend
