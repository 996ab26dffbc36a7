// berrimax-server's operator side as a process: health on the players' address, /metrics and
// the console only on the operator address (loopback, never the players'), the console's
// logins, cookies and CSRF tokens, and --backup while writes go on.
#include <httplib.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <regex>

#include "backend/backend_fixture.h"
#include "backend/http_calls.h"
#include "backend/metrics_text_check.h"
#include "backend/write_burst.h"
#include "support/server_process.h"

namespace backend_test {
namespace {

using test_support::ServerProcess;

// Runs the berrimax-server binary in two ways: as a long-lived child process queried over HTTP,
// and as one-shot commands judged by their exit code. The long-lived servers mostly ask for
// operator port 0, so the real port has to be read back from the process's output before an
// operator client can be made. ConsoleVisitor adds a session cookie on top of such a client. The
// console and backup tests join both ways: a command and a server work on the same database file,
// one after the other for the operators, at the same time for the backup.
const std::string kServer = std::string(BERRIMAX_BINARY_DIR) + "/berrimax-server";
const std::string kPassword = "a long operator password";

// Port 0 lets the system choose a free port, so several servers can run at once. The flags are
// assigned to extraArguments as a whole, so a test that needs more of them must append to the
// returned options, as the Redis test does.
ServerProcess::Options OperatorOptions(nlohmann::json patch = nlohmann::json::object(), std::string database = "") {
  ServerProcess::Options options;
  options.configPatch = std::move(patch);
  options.databasePath = std::move(database);
  options.extraArguments = {"--operator-listen", "127.0.0.1:0"};
  return options;
}

// Finds the port in the line the server prints about its operator address. It returns 0 when that
// line is absent, which can't be mistaken for a bound port.
int OperatorPort(const ServerProcess& server) {
  static const std::regex kLine("operator address on 127\\.0\\.0\\.1:([0-9]+)");
  std::smatch found;
  // Kept in a local because the smatch holds iterators into the searched string, and found[1] is
  // read after the search.
  std::string output = server.Output();
  return std::regex_search(output, found, kLine) ? std::stoi(found[1]) : 0;
}

httplib::Client OperatorClient(const ServerProcess& server) { return ClientAt(server.Host(), OperatorPort(server)); }

// Gives the password on standard input, as someone typing it would, and returns the command's exit
// code. The tests tell 2, input refused as invalid, from 1, a valid request that could not be
// carried out. -1 means that the shell did not start or did not exit normally.
int AddOperator(const std::string& database, const std::string& name, const std::string& password) {
  std::string command = kServer + " --db '" + database + "' --add-operator " + name + " > /dev/null 2>&1";
  FILE* input = popen(command.c_str(), "w");
  if (!input) return -1;
  std::fputs((password + "\n").c_str(), input);
  // pclose waits for the command to end, so its work on the database is over before the caller
  // goes on to start a server on the same file.
  int status = pclose(input);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// system() waits for the process, so this suits only command lines that end by themselves. A
// server that accepted its arguments and stayed up would hold the test here.
int Status(const std::string& arguments) {
  return WEXITSTATUS(std::system((kServer + " " + arguments + " > /dev/null 2>&1").c_str()));
}

// The console as a browser without JavaScript sees it: a cookie jar of one cookie, forms
// posted as application/x-www-form-urlencoded.
struct ConsoleVisitor {
  // Borrowed, so the client must outlive the visitor. Two visitors may share one client, as
  // stranger and alice do: only the cookie tells their sessions apart.
  httplib::Client& client;
  std::string cookie;

  // Keeps the cookie only when the answer sets one, so a failed login leaves an earlier session's
  // cookie in place. The answer is tested first because a failed connection gives an empty Result.
  httplib::Result Login(const std::string& name, const std::string& password) {
    auto answer = client.Post("/console/login", httplib::Params{{"name", name}, {"password", password}});
    if (answer && answer->has_header("Set-Cookie")) {
      std::string set = answer->get_header_value("Set-Cookie");
      // Drops the attributes, which a browser doesn't send back: "name=abc; HttpOnly" becomes
      // "name=abc". Without a semicolon, find gives npos and the whole header is kept.
      cookie = set.substr(0, set.find(';'));
    }
    return answer;
  }
  httplib::Result Get(const std::string& path) { return client.Get(path.c_str(), {{"Cookie", cookie}}); }
  // Adds no CSRF token of its own, so a test can leave it out or send a wrong one.
  httplib::Result Post(const std::string& path, const httplib::Params& fields) {
    return client.Post(path.c_str(), {{"Cookie", cookie}}, fields);
  }
  // The CSRF token of the forms on a page.
  std::string Csrf(const std::string& path) {
    auto page = Get(path);
    static const std::regex kField("name=\"csrf\" value=\"([0-9a-f]+)\"");
    std::smatch found;
    // A page that could not be fetched and a page without the field both give an empty string, so
    // callers check for that before they use the token.
    return page && std::regex_search(page->body, found, kField) ? found[1].str() : "";
  }
};

TEST(OperatorServer, HealthIsOnThePlayersAddressAndMetricsOnlyOnTheOperators) {
  ServerProcess server(OperatorOptions());
  ASSERT_TRUE(server.Running()) << server.Output();
  ASSERT_GT(OperatorPort(server), 0) << server.Output();
  httplib::Client players = ClientOf(server);
  httplib::Client operators = OperatorClient(server);

  EXPECT_EQ(Call(players, "GET", "/healthz").body["status"], "ok");
  HttpAnswer ready = Call(players, "GET", "/readyz");
  EXPECT_EQ(ready.status, 200);
  EXPECT_EQ(ready.body["services"]["database"], "ok");
  // The paths are split both ways: metrics and console are unknown on the players' address, and
  // the health path is unknown on the operators'.
  EXPECT_EQ(Call(players, "GET", "/metrics").status, 404);
  EXPECT_EQ(Call(players, "GET", "/console/login").status, 404);
  EXPECT_EQ(operators.Get("/healthz")->status, 404);

  auto before = operators.Get("/metrics");
  ASSERT_TRUE(before);
  EXPECT_EQ(before->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
  MetricsPage first = CheckMetricsText(before->body);
  ASSERT_TRUE(first.errors.empty()) << first.errors.front();
  const std::string logins = "berrimax_requests_total{route=\"guest login\",status=\"200\"}";
  const std::string rows = "berrimax_requests_total{route=\"own rows\",status=\"200\"}";
  // Looks for the series itself rather than a value of 0: a route has no sample until its first
  // request.
  EXPECT_EQ(first.samples.count(logins), 0u);
  // Each round creates one guest and reads rows once, so the login count, the row count, the
  // duration count and the number of accounts all end at 3.
  for (int i = 0; i < 3; ++i) {
    Player player = HttpGuest(players);
    EXPECT_EQ(Call(players, "GET", "/v1/tables/user/rows", nullptr, player.access).status, 200);
  }
  MetricsPage second = CheckMetricsText(operators.Get("/metrics")->body);
  ASSERT_TRUE(second.errors.empty()) << second.errors.front();
  EXPECT_EQ(second.Value(logins), 3);
  EXPECT_EQ(second.Value(rows), 3);
  EXPECT_EQ(second.Value("berrimax_request_duration_seconds_count{route=\"own rows\"}"), 3);
  EXPECT_EQ(second.Value("berrimax_accounts"), 3);
  EXPECT_EQ(second.Value("berrimax_ready"), 1);
}

TEST(OperatorServer, ReadinessFailsWhileRedisDoesNotAnswerButHealthHolds) {
  // A fresh directory holds no socket file, so nothing can be listening at the path built from it.
  TempDirectory nowhere;
  ServerProcess::Options options = OperatorOptions();
  options.extraArguments.push_back("--redis");
  options.extraArguments.push_back("unix://" + (nowhere.Path() / "no-redis.sock").string());
  ServerProcess server(options);
  // An unreachable Redis must not keep the server from starting; only its readiness suffers.
  ASSERT_TRUE(server.Running()) << server.Output();
  httplib::Client players = ClientOf(server);
  EXPECT_EQ(Call(players, "GET", "/healthz").status, 200);
  HttpAnswer ready = Call(players, "GET", "/readyz");
  EXPECT_EQ(ready.status, 503);
  EXPECT_EQ(ready.body["message"], "Redis does not answer.");
  MetricsPage page = CheckMetricsText(OperatorClient(server).Get("/metrics")->body);
  EXPECT_EQ(page.Value("berrimax_ready"), 0);
  // At least 1 rather than exactly 1, since the test does not fix how many probes have run by the
  // time of this request.
  EXPECT_GE(page.Value("berrimax_probe_failures_total{service=\"redis\"}"), 1);
}

TEST(OperatorServer, TheOperatorAddressIsLoopbackAndNeverThePlayers) {
  EXPECT_EQ(Status("--operator-listen 0.0.0.0:0"), 2);
  EXPECT_EQ(Status("--operator-listen 192.0.2.1:8751"), 2);
  // Both addresses are loopback here, so the refusal can only come from their being the same.
  EXPECT_EQ(Status("--listen 127.0.0.1:18750 --operator-listen 127.0.0.1:18750"), 2);
  // A taken address given on purpose stops the server instead of running without it.
  ServerProcess first(OperatorOptions());
  ASSERT_TRUE(first.Running()) << first.Output();
  ServerProcess::Options clash;
  // The first server is still running and holds this port, so the second can't bind it.
  clash.extraArguments = {"--operator-listen", "127.0.0.1:" + std::to_string(OperatorPort(first))};
  ServerProcess second(clash);
  EXPECT_FALSE(second.Running());
}

TEST(OperatorConsole, LoginsCookiesAndCsrfTokensGuardEveryChange) {
  TempDirectory directory;
  std::string database = (directory.Path() / "console.db").string();
  // The operator is added before the server starts, and the directory is new, so this first
  // command also has to create the database.
  ASSERT_EQ(AddOperator(database, "alice", kPassword), 0);
  EXPECT_EQ(AddOperator(database, "alice", kPassword), 1);       // taken
  EXPECT_EQ(AddOperator(database, "bob", "short"), 2);           // too short a password
  EXPECT_EQ(AddOperator(database, "no/slashes", kPassword), 2);  // not a name
  // The patch becomes {"operator": {"lockoutAfterFailedLogins": 3}}, low enough to reach with a
  // few guesses at the end of the test.
  ServerProcess server(OperatorOptions({{"operator", {{"lockoutAfterFailedLogins", 3}}}}, database));
  ASSERT_TRUE(server.Running()) << server.Output();
  httplib::Client players = ClientOf(server);
  httplib::Client operators = OperatorClient(server);
  Player player = HttpGuest(players);

  ConsoleVisitor stranger{operators, ""};
  EXPECT_EQ(stranger.Get("/console/players")->status, 303);  // to the login page
  // A wrong password and an unknown name get the same status, so the status doesn't reveal which
  // names exist.
  EXPECT_EQ(stranger.Login("alice", "not the password")->status, 401);
  EXPECT_EQ(stranger.Login("nobody", kPassword)->status, 401);
  EXPECT_TRUE(stranger.cookie.empty());

  ConsoleVisitor alice{operators, ""};
  auto login = alice.Login("alice", kPassword);
  ASSERT_EQ(login->status, 303);
  std::string setCookie = login->get_header_value("Set-Cookie");
  for (const char* attribute : {"HttpOnly", "SameSite=Strict", "Path=/console/"})
    EXPECT_NE(setCookie.find(attribute), std::string::npos) << setCookie;
  EXPECT_EQ(setCookie.find("Secure"), std::string::npos);  // no TLS here; the setting turns it on
  auto found = alice.Get("/console/players?q=" + player.inDate);
  ASSERT_EQ(found->status, 200);
  EXPECT_NE(found->body.find(player.inDate), std::string::npos);

  // A change without the session's CSRF token, or with another one, is refused and does nothing.
  EXPECT_EQ(alice.Post("/console/player/ban", {{"id", player.inDate}, {"reason", "x"}})->status, 403);
  // Sixty-four hex digits have the form of a token, so the refusal comes from the value and not
  // from a malformed field.
  EXPECT_EQ(alice.Post("/console/player/ban", {{"id", player.inDate}, {"reason", "x"}, {"csrf", std::string(64, 'a')}})
                ->status,
            403);
  // The player can still use the account, which shows that neither refused post banned it. This
  // has to be checked before the real ban below.
  EXPECT_EQ(Call(players, "GET", "/v1/account/me", nullptr, player.access).status, 200);
  // Read once from the player's page, the token serves the ban and later the logout: it belongs to
  // the session, not to one form.
  std::string csrf = alice.Csrf("/console/player?id=" + player.inDate);
  ASSERT_FALSE(csrf.empty());
  auto banned = alice.Post("/console/player/ban", {{"id", player.inDate}, {"reason", "bot"}, {"csrf", csrf}});
  EXPECT_EQ(banned->status, 303);
  // The access token was issued before the ban and is refused all the same, so a ban takes hold
  // without waiting for a new login.
  HttpAnswer refused = Call(players, "GET", "/v1/account/me", nullptr, player.access);
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.body["message"], "This account has been banned: bot");
  EXPECT_NE(alice.Get("/console/audit")->body.find("banned: bot"), std::string::npos);

  // The cookie of this server means nothing to another one.
  ServerProcess other(OperatorOptions());
  ASSERT_TRUE(other.Running()) << other.Output();
  httplib::Client otherOperators = OperatorClient(other);
  ConsoleVisitor replayed{otherOperators, alice.cookie};
  // Without a valid session a page request is redirected to the login, while a post is answered
  // 401.
  EXPECT_EQ(replayed.Get("/console/players")->status, 303);
  EXPECT_EQ(replayed.Post("/console/player/unban", {{"id", player.inDate}, {"csrf", csrf}})->status, 401);

  // Logging out ends the session on the server, not only in the browser.
  EXPECT_EQ(alice.Post("/console/logout", {{"csrf", csrf}})->status, 303);
  // Post never clears the visitor's cookie, so alice still sends the old one here and the redirect
  // shows that the server has dropped the session.
  EXPECT_EQ(alice.Get("/console/players")->status, 303);

  // Failed logins in a row lock the operator out, even from the right password, for a while.
  for (int i = 0; i < 3; ++i) stranger.Login("alice", "guess " + std::to_string(i));
  EXPECT_EQ(stranger.Login("alice", kPassword)->status, 429);
}

TEST(OperatorBackup, ACopyTakenDuringWritesHoldsEveryWriteAcknowledgedBeforeIt) {
  ServerProcess server(OperatorOptions());
  ASSERT_TRUE(server.Running()) << server.Output();
  WriteBurst burst;
  // A fatal failure inside a helper returns only from the helper; the macro makes it end this test
  // too.
  ASSERT_NO_FATAL_FAILURE(burst.Prepare(server, 4));
  burst.Start(server);
  burst.WaitForFirst(20, std::chrono::seconds(20));
  std::vector<int> acknowledgedBefore;
  // Noted before the backup starts, these counts are the least that the copy must hold.
  for (WriteBurst::Writer& writer : burst.writers) acknowledgedBefore.push_back(writer.acknowledged);
  std::string copy = (server.Directory() / "copy.db").string();
  int status = Status("--db '" + server.DatabasePath() + "' --backup '" + copy + "'");
  // Stopped before the status is asserted, since a failed ASSERT returns at once and would skip
  // this call.
  burst.Stop();
  ASSERT_EQ(status, 0);
  EXPECT_GT(burst.writers[0].acknowledged, 0) << "the writers ran";

  struct stat info {};
  ASSERT_EQ(stat(copy.c_str(), &info), 0);
  // The copy may be read and written by its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Status("--db '" + server.DatabasePath() + "' --backup '" + copy + "'"), 1);  // never overwritten

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Gives the first column of the first row as text, or an empty string when the query yields no
  // row or fails to prepare. The value is copied before finalize, which ends the life of SQLite's
  // own buffer.
  auto text = [&](const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    std::string value =
        sqlite3_step(statement) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) : "";
    sqlite3_finalize(statement);
    return value;
  };
  EXPECT_EQ(text("PRAGMA integrity_check"), "ok");
  for (size_t i = 0; i < burst.writers.size(); ++i) {
    std::string coin = text("SELECT value FROM game_row_columns WHERE row_in_date = '" + burst.writers[i].rowInDate +
                            "' AND name = 'coin'");
    // std::stoi throws on an empty string, so a missing row has to end the test before the
    // conversion.
    ASSERT_FALSE(coin.empty());
    // Not an exact match, because the writers went on during the backup. If a writer had 7 writes
    // acknowledged beforehand, a copy with 7 or 9 passes and one with 6 has lost a write.
    EXPECT_GE(std::stoi(coin), acknowledgedBefore[i]) << "writer " << i;
  }
  sqlite3_close(db);
  // The target is a name not used before, so the failure comes from the PostgreSQL address and not
  // from the rule against overwriting.
  EXPECT_EQ(Status("--db postgresql://nobody@localhost/none --backup '" + copy + ".pg'"), 1);
}

}  // namespace
}  // namespace backend_test
