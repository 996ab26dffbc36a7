/*
 * Builds a complete service for each test over a store that belongs to that test alone, and drives
 * it in process, without a network. The constructor prepares the store's place first, a temporary
 * directory or a new PostgreSQL schema, and opens the service over it last; teardown runs the
 * other way round. Requests pass through Send() and SendRaw() into the service, and the sign-in
 * and ranking helpers are built on Send(). Service, tokens and tests share one manual clock, so
 * time moves only when something advances it.
 */
#include "backend/backend_fixture.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "backend/storage/postgres_storage.h"
#include "backend/storage/redis_rank_index.h"
#include "backend/storage/sqlite_storage.h"

namespace backend_test {

TempDirectory::TempDirectory() {
  std::random_device random;
  // Two random numbers in the name keep test processes that run at the same time out of each
  // other's directories.
  path_ = std::filesystem::temp_directory_path() /
          ("berrimax-backend-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // The overload with an error code does not throw for a file that cannot be removed, which
  // matters because an exception leaving a destructor would end the whole test run.
  std::filesystem::remove_all(path_, ignored);
}

backend::ServiceConfig TestConfig() {
  backend::ServiceConfig config;
  config.rankTableId = kRankId;
  config.signin.webClientId = kWebClientId;
  config.signin.developmentKeyFile = kResources + "/dev-keys/signin-dev-public.pem";
  config.development = true;
  // Every test signs in from the one peer "test"; the limits' own tests switch them on.
  config.limits.signinsPerMinute = 0;
  return config;
}

namespace {

// An ASSERT needs a function that returns void, so a missing or unreadable key is recorded with
// EXPECT and an empty key is returned. The test is then already failed, whatever it does with that
// key.
backend::Ed25519Key LoadPrivateKey() {
  auto pem = backend::ReadTextFile(kResources + "/dev-keys/signin-dev-private.pem");
  EXPECT_TRUE(pem.ok());
  auto key = backend::Ed25519Key::FromPrivatePem(pem.ok() ? *pem : "");
  EXPECT_TRUE(key.ok());
  return key.ok() ? *key : backend::Ed25519Key{};
}

}  // namespace

// GoogleTest appends the result to the test's name, so each kind needs a distinct name made of
// letters, digits or underscores.
std::string StorageName(const ::testing::TestParamInfo<StorageKind>& info) {
  switch (info.param) {
    case StorageKind::Sqlite:
      return "Sqlite";
    case StorageKind::Postgres:
      return "Postgres";
    case StorageKind::PostgresWithRedis:
      return "PostgresWithRedis";
  }
  return "Unknown";
}

std::string TestRedisUrl() {
  const char* url = std::getenv("BERRIMAX_TEST_REDIS");
  // getenv gives null for an unset variable, and a std::string must not be built from null.
  return url ? url : "";
}

namespace {

// SQLite is available without any setting, Postgres needs its URL, and PostgresWithRedis needs
// both URLs, because Redis only adds the rank index to a PostgreSQL store.
bool Unavailable(StorageKind kind) {
  return (kind != StorageKind::Sqlite && TestPostgresUrl().empty()) ||
         (kind == StorageKind::PostgresWithRedis && TestRedisUrl().empty());
}

}  // namespace

std::string TestPostgresUrl() {
  const char* url = std::getenv("BERRIMAX_TEST_POSTGRES");
  return url ? url : "";
}

namespace {

// Runs sql on a fresh connection to url; the rows as text, or a failure of the test.
std::string RunSql(const std::string& url, const std::string& sql) {
  PGconn* connection = PQconnectdb(url.c_str());
  PQsetNoticeReceiver(
      connection, [](void*, const PGresult*) {}, nullptr);  // "drop cascades to ..."
  std::string text;
  // libpq hands back a connection object even when connecting failed. It carries the error text
  // and still has to be released, so both branches end at PQfinish.
  if (PQstatus(connection) != CONNECTION_OK) {
    ADD_FAILURE() << "cannot reach the test PostgreSQL: " << PQerrorMessage(connection);
  } else {
    PGresult* result = PQexec(connection, sql.c_str());
    // A statement without rows, such as CREATE SCHEMA, reports COMMAND_OK and a SELECT reports
    // TUPLES_OK. After a failure the result has no rows, so the loops add nothing and the text
    // stays empty.
    if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK) {
      ADD_FAILURE() << sql << ": " << PQerrorMessage(connection);
    }
    for (int row = 0; row < PQntuples(result); ++row) {
      for (int column = 0; column < PQnfields(result); ++column) {
        // The tab goes before every column but the first: a row of a and b becomes a, tab, b,
        // newline. An SQL NULL reads as empty text.
        text += (column ? "\t" : "") + std::string(PQgetvalue(result, row, column));
      }
      text += "\n";
    }
    PQclear(result);
  }
  PQfinish(connection);
  return text;
}

}  // namespace

PostgresSchema::PostgresSchema(const std::string& baseUrl) : baseUrl_(baseUrl) {
  // The name is put into SQL without quotes, which works because it is only lower-case letters, an
  // underscore and hex digits, and begins with a letter.
  name_ = "test_" + backend::RandomHex(8);
  RunSql(baseUrl_, "CREATE SCHEMA " + name_);
  // The parameter is joined with ? or, when the base URL already has parameters, with &. The %3D
  // is an escaped equals sign, so that libpq reads -csearch_path=test_... as the value of options.
  url_ = baseUrl_ + (baseUrl_.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + name_;
}

// Goes through the base URL and needs CASCADE, since by now the schema holds the service's tables.
PostgresSchema::~PostgresSchema() { RunSql(baseUrl_, "DROP SCHEMA " + name_ + " CASCADE"); }

std::string PostgresSchema::Query(const std::string& sql) const { return RunSql(url_, sql); }

BackendTest::BackendTest(StorageKind kind)
    : kind_(kind),
      dbPath_((directory_.Path() / "backend.db").string()),
      clock_(std::make_shared<backend::ManualClock>(backend::FromUnixSeconds(1798146300))),  // 2026-12-24 21:05 UTC
      signinKey_(LoadPrivateKey()) {
  // A constructor cannot skip a test, so it leaves schema_ and service_ null. SetUp() repeats the
  // check and skips, which keeps the test body from reaching the null service.
  if (Unavailable(kind_)) return;  // SetUp skips the test
  if (kind_ != StorageKind::Sqlite) schema_ = std::make_unique<PostgresSchema>(TestPostgresUrl());
  redisPrefix_ = "berrimax-test-" + backend::RandomHex(8) + ":";
  // Comes last because OpenService() reads schema_, redisPrefix_ and clock_.
  service_ = OpenService(TestConfig());
}

BackendTest::~BackendTest() { service_.reset(); }  // before the schema goes

void BackendTest::SetUp() {
  if (Unavailable(kind_)) {
    GTEST_SKIP() << "BERRIMAX_TEST_POSTGRES or BERRIMAX_TEST_REDIS is unset (scripts/test.sh starts both)";
  }
}

std::string BackendTest::DatabaseLocation() const { return schema_ ? schema_->Url() : dbPath_; }

std::unique_ptr<backend::storage::Storage> BackendTest::OpenStorage() {
  // schema_ is set for both PostgreSQL kinds and null for SQLite, so it decides the store. A
  // second call opens the same data again, and the unchanged redisPrefix_ leads to the same rank
  // keys.
  auto opened =
      schema_ ? backend::storage::OpenPostgresStorage(schema_->Url()) : backend::storage::OpenSqliteStorage(dbPath_);
  if (!opened) {
    ADD_FAILURE() << opened.error().message;
    return nullptr;
  }
  if (kind_ == StorageKind::PostgresWithRedis) {
    return backend::storage::WithRedisRankIndex(std::move(*opened), TestRedisUrl(), redisPrefix_);
  }
  return std::move(*opened);
}

std::unique_ptr<backend::Service> BackendTest::OpenService(const backend::ServiceConfig& config,
                                                           std::unique_ptr<backend::ReceiptValidator> receipts) {
  auto storage = OpenStorage();
  if (!storage) return nullptr;
  // Each service gets the same clock_, so one opened later in a test sees the time already
  // advanced.
  return std::make_unique<backend::Service>(config, std::move(storage), clock_, std::move(receipts));
}

std::string BackendTest::StoredText() {
  if (schema_) {
    std::string text;
    // Casting the whole row to text covers every column, but only tables named here are searched;
    // a new table has to be added or its contents go unseen.
    for (const char* table :
         {"accounts", "sessions", "game_rows", "game_row_columns", "rank_scores", "receipt_orders"}) {
      text += schema_->Query(std::string("SELECT t::text FROM ") + table + " t");
    }
    return text;
  }
  service_.reset();  // close the database, so every page is in the file
  std::ifstream file(dbPath_, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

backend::Response BackendTest::SendRaw(const backend::Request& request) { return service_->Handle(request); }

Answer BackendTest::Send(const std::string& method, const std::string& path, const nlohmann::json& body,
                         const std::string& access, std::map<std::string, std::string> query) {
  // A null body sends empty text, a string goes out unchanged so that a test can send malformed
  // JSON, and anything else is serialised.
  backend::Request request{method,
                           path,
                           std::move(query),
                           access.empty() ? "" : "Bearer " + access,
                           body.is_null()     ? ""
                           : body.is_string() ? body.get<std::string>()
                                              : body.dump(),
                           "test"};
  backend::Response response = SendRaw(request);
  // Parsing without exceptions turns a body that is not JSON into a discarded value, which the
  // next line reports along with the raw text.
  Answer answer{response.status, nlohmann::json::parse(response.body, nullptr, false)};
  EXPECT_FALSE(answer.body.is_discarded()) << "not JSON: " << response.body;
  return answer;
}

Player BackendTest::GuestLogin(const std::string& guestId) {
  Answer answer = Send("POST", "/v1/auth/guest", {{"guestId", guestId}, {"note", "1.0.1(31)_guest"}});
  EXPECT_EQ(answer.status, 200) << answer.body.dump();
  // An error answer has no tokens, and converting a missing field to a string would throw, so the
  // caller gets an empty Player after the recorded failure.
  if (answer.status != 200) return {};
  return Player{answer.body["accessToken"], answer.body["refreshToken"], answer.body["inDate"]};
}

Player BackendTest::NewGuest() { return GuestLogin(backend::RandomHex(16)); }

std::string BackendTest::GoogleToken(const std::string& email, long long lifetimeSeconds, const std::string& audience) {
  // Issue time and expiry both come from the manual clock, so a negative lifetime gives a token
  // that is already expired: -30 means thirty seconds ago.
  long long now = backend::ToUnixSeconds(clock_->Now());
  return backend::MakeSigninToken({"https://accounts.berrimax.local", audience, email, now, now + lifetimeSeconds},
                                  signinKey_);
}

std::string BackendTest::LeaderboardRow(const Player& player) {
  Answer read = Send("GET", "/v1/tables/Leaderboard/rows", nullptr, player.access);
  // An existing row is used again, so repeated calls for one player do not add rows; only a player
  // without one gets a row with rich at 0.
  if (read.status == 200 && !read.body["rows"].empty()) return read.body["rows"][0]["inDate"]["S"];
  Answer inserted = Send("POST", "/v1/tables/Leaderboard/rows", {{"columns", {{"rich", 0}}}}, player.access);
  EXPECT_EQ(inserted.status, 200) << inserted.body.dump();
  return inserted.body.value("inDate", "");
}

Player BackendTest::RankedPlayer(const std::string& nickname, int score) {
  // The account was made a week ago, so that any score is one that play could have reached.
  constexpr std::chrono::hours kWeek{7 * 24};
  const std::string guestId = backend::RandomHex(16);
  clock_->Advance(-kWeek);
  GuestLogin(guestId);
  clock_->Advance(kWeek);
  // The week's jump has outlived the first login's access token, so the same identity logs in
  // again for a new one. The clock ends where it began.
  Player player = GuestLogin(guestId);
  EXPECT_EQ(Send("PUT", "/v1/account/nickname", {{"nickname", nickname}}, player.access).status, 200);
  Answer posted = Send(
      "PUT", "/v1/ranks/" + kRankId + "/score",
      {{"table", "Leaderboard"}, {"rowInDate", LeaderboardRow(player)}, {"columns", {{"rich", score}}}}, player.access);
  EXPECT_EQ(posted.status, 200) << posted.body.dump();
  return player;
}

}  // namespace backend_test
