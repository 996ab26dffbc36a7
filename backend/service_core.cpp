#include "backend/service_core.h"

#include "backend/json_body.h"
#include "backend/routes.h"
#include "backend/utf8.h"

namespace backend {

namespace {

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

}  // namespace

ServiceCore::ServiceCore(ServiceConfig config, std::unique_ptr<storage::Storage> storage, std::shared_ptr<Clock> clock,
                         std::unique_ptr<ReceiptValidator> receipts)
    : config_(std::move(config)),
      storage_(std::move(storage)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()),
      receipts_(receipts ? std::move(receipts) : MakeReceiptValidator(config_.receipts)),
      inDates_(*clock_),
      faults_(config_.faults, *clock_),
      signins_(config_.limits.signinsPerMinute, config_.limits.signinBurst, *clock_),
      signin_(config_.signin, config_.development, clock_) {}

// The order of the checks: faults that hit every request, the route, the size of the body,
// the caller, the caller's faults, then the body and the handler.
Response ServiceCore::Handle(const Request& request) {
  if (auto fault = faults_.BeforeRouting()) return ErrorResponse(*fault);
  auto match = MatchRoute(request.method, request.path);
  if (!match) return ErrorResponse(match.error());
  const Route& route = *match->route;
  if (request.body.size() > kMaxBodyBytes)
    return ErrorResponse(BadParameter("The request body is larger than 64 KiB."));
  if (!AllUtf8(request, match->params)) return ErrorResponse(BadParameter("The request is not valid UTF-8."));

  Call call{request, std::move(match->params), nlohmann::json::object(), {}};
  if (route.access == Access::SignedIn) {
    auto account = Authenticate(request);
    if (!account) return ErrorResponse(account.error());
    call.account = *account;
  }
  if (auto fault = faults_.ForCaller(call.account.empty() ? "peer:" + request.peer : call.account)) {
    return ErrorResponse(*fault);
  }
  if (route.body == Body::Json) {
    auto body = ParseBody(request.body, false);
    if (!body) return ErrorResponse(body.error());
    call.body = std::move(*body);
  }
  return Answer((this->*route.handler)(call));
}

Result<std::string> ServiceCore::Authenticate(const Request& request) {
  constexpr std::string_view kScheme = "bearer ";
  const std::string& header = request.authorization;
  if (header.empty()) return BadUnauthorized("Please sign in first.");
  bool bearer = header.size() > kScheme.size();
  for (size_t i = 0; bearer && i < kScheme.size(); ++i) {
    bearer = static_cast<char>(std::tolower(static_cast<unsigned char>(header[i]))) == kScheme[i];
  }
  if (!bearer) return BadUnauthorized("The access token is missing or not a bearer token.");
  auto account = storage_->AccountOfAccessToken(Sha256Hex(header.substr(kScheme.size())), clock_->Now());
  if (!account) return account.error();
  if (!*account) return BadUnauthorized("The access token is invalid or has expired.");
  return **account;
}

Result<const GameTable*> ServiceCore::Table(const Call& call) {
  const GameTable* table = FindGameTable(call.params.at("table"));
  if (!table) return NotFound("There is no game-data table named " + Quote(call.params.at("table")) + ".");
  return table;
}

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
