// The rules of the service, one handler per route (routes.cpp lists them). Internal to the
// backend library: callers use Service.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "backend/clock.h"
#include "backend/config.h"
#include "backend/crypto.h"
#include "backend/faults.h"
#include "backend/game_tables.h"
#include "backend/in_date.h"
#include "backend/metrics/service_metrics.h"
#include "backend/peer_rate_limit.h"
#include "backend/readiness_probe.h"
#include "backend/receipts/receipt_validator.h"
#include "backend/request.h"
#include "backend/result.h"
#include "backend/signin_token.h"
#include "backend/storage/operator_records.h"
#include "backend/storage/storage.h"

namespace backend {

// One routed request as a handler sees it.
struct Route;

struct Call {
  const Request& request;
  std::map<std::string, std::string> params;  // the {names} of the route's path
  nlohmann::json body;                        // the parsed body; {} for routes without one
  std::string account;                        // the caller's in-date, for routes that need a sign-in
  // For a score post: the caller's score history, read with its token (outer nullopt: not read).
  std::optional<std::optional<storage::ScoreHistory>> scoreHistory;
};

class ServiceCore {
 public:
  ServiceCore(ServiceConfig config, std::unique_ptr<storage::Storage> storage, std::shared_ptr<Clock> clock,
              std::unique_ptr<ReceiptValidator> receipts);

  // matched, when given, is set to the route that took the request (null for none).
  Response Handle(const Request& request, const Route** matched = nullptr);
  void SetFaults(const FaultSettings& faults) { faults_.Set(faults); }
  FaultSettings Faults() { return faults_.Current(); }
  storage::Storage& Storage() { return *storage_; }
  metrics::ServiceMetrics& Metrics() { return metrics_; }
  ReadinessProbe& Probe() { return readiness_; }
  const ServiceConfig& Config() const { return config_; }

  // --- sign-in (auth_routes.cpp) ---
  Result<nlohmann::json> GuestLogin(const Call& call);
  Result<nlohmann::json> FederationLogin(const Call& call);
  Result<nlohmann::json> RefreshTokens(const Call& call);
  // --- the account (account_routes.cpp) ---
  Result<nlohmann::json> LinkFederation(const Call& call);
  Result<nlohmann::json> AccountInfo(const Call& call);
  Result<nlohmann::json> CheckNicknameFree(const Call& call);
  Result<nlohmann::json> SetNickname(const Call& call);
  Result<nlohmann::json> ServerTime(const Call& call);
  // --- game-data rows (row_routes.cpp) ---
  Result<nlohmann::json> ReadOwnRows(const Call& call);
  Result<nlohmann::json> InsertRow(const Call& call);
  Result<nlohmann::json> UpdateRow(const Call& call);
  // --- the rank table (rank_routes.cpp) ---
  Result<nlohmann::json> UpdateRankScore(const Call& call);
  Result<nlohmann::json> RankList(const Call& call);
  Result<nlohmann::json> OwnRank(const Call& call);
  Result<nlohmann::json> RankByScore(const Call& call);
  // --- receipts (receipt_routes.cpp) ---
  Result<nlohmann::json> ValidateGoogleReceipt(const Call& call);
  // --- health (health_routes.cpp) ---
  Result<nlohmann::json> Health(const Call& call);
  Result<nlohmann::json> Readiness(const Call& call);

 private:
  // history, when given, receives the caller's score history, read with the token.
  Result<std::string> Authenticate(const Request& request,
                                   std::optional<std::optional<storage::ScoreHistory>>* history);
  Result<nlohmann::json> IssueTokens(const storage::Account& account);
  // A 403 with the reason when an operator banned the account: no new tokens for it.
  Status CheckNotBanned(const std::string& inDate);
  // A 429 when the caller's address has used up its logins for now.
  Status CheckSigninRate(const Request& request);
  // The federation id of a {"provider", "idToken"} body.
  Result<std::string> VerifyFederation(const nlohmann::json& body);
  Result<const GameTable*> Table(const Call& call);
  Result<storage::Columns> Columns(const GameTable& table, const nlohmann::json& body);
  Status CheckRankId(const Call& call);
  // Counts a receipt's outcome and keeps the reason of a refusal for the operators.
  void NoteReceipt(const Call& call, const Result<nlohmann::json>& answer);

  ServiceConfig config_;
  std::unique_ptr<storage::Storage> storage_;
  std::shared_ptr<Clock> clock_;
  std::unique_ptr<ReceiptValidator> receipts_;
  InDateMaker inDates_;
  FaultGate faults_;
  PeerRateLimit signins_;  // guest and Google logins per peer address
  SigninVerifier signin_;
  metrics::ServiceMetrics metrics_;
  ReadinessProbe readiness_;
};

}  // namespace backend
