// The operator console under /console/ on the operator address: server-rendered pages that
// read without JavaScript, forms that POST with the session's CSRF token, and every change
// written to the audit log. Players (search, an account's rows, sessions, rank and purchases,
// ban and unban, ending its sessions), the leaderboard (top pages, one player's neighbourhood,
// removing a cheated score), purchases and refusals, the server and the audit log.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "backend/clock.h"
#include "backend/operator/console_auth.h"
#include "backend/operator/operator_settings.h"
#include "backend/service.h"
#include "backend/storage/operator_records.h"

namespace backend::operator_console {

class Console {
 public:
  Console(Service& service, const OperatorSettings& settings, std::chrono::steady_clock::time_point started);
  void Register(httplib::Server& http);

 private:
  // A page: its HTML, or an Error shown as a page with the error's status.
  using PageBody = std::function<Result<std::string>(const ConsoleSession&, const httplib::Request&)>;
  // A change: where to go next (a 303), or an Error.
  using Change = std::function<Result<std::string>(const ConsoleSession&, const httplib::Request&)>;

  void AddPage(httplib::Server& http, const std::string& path, const std::string& title, PageBody body);
  void AddChange(httplib::Server& http, const std::string& path, Change change);
  void ShowLogin(httplib::Response& response, const std::string& message, int status);
  void ShowError(httplib::Response& response, const ConsoleSession* session, const Error& error);

  Result<std::string> PlayersPage(const httplib::Request& request);
  Result<std::string> PlayerPage(const ConsoleSession& session, const httplib::Request& request);
  Result<std::string> LeaderboardPage(const ConsoleSession& session, const httplib::Request& request);
  Result<std::string> PurchasesPage();
  Result<std::string> ServerPage();
  Result<std::string> AuditPage();

  Result<std::string> Ban(const ConsoleSession& session, const httplib::Request& request);
  Result<std::string> Unban(const ConsoleSession& session, const httplib::Request& request);
  Result<std::string> EndSessions(const ConsoleSession& session, const httplib::Request& request);
  Result<std::string> RemoveScore(const ConsoleSession& session, const httplib::Request& request);

  Service& service_;
  OperatorSettings settings_;
  std::chrono::steady_clock::time_point started_;
  SystemClock clock_;
  storage::OperatorRecords records_;
  ConsoleAuth auth_;
};

}  // namespace backend::operator_console
