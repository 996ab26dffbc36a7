// A service over a fresh store, on a manual clock, with the development sign-in key; helpers to
// call it and to sign in. The store is a SQLite file in a temporary directory, or, for the
// suites that run on every storage, also a fresh schema of its own in the PostgreSQL database
// that BERRIMAX_TEST_POSTGRES names (a libpq URL; scripts/test.sh starts one). Without that
// variable the PostgreSQL runs are skipped.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "backend/clock.h"
#include "backend/crypto.h"
#include "backend/service.h"
#include "backend/signin_token.h"

namespace backend_test {

inline const std::string kResources = std::string(BERRIMAX_TEST_DIR) + "/../resources";
inline const std::string kRankId = "1933feb3-037c-4bdd-a2a6-b3abcf8d9e03";
inline const std::string kWebClientId = "berrimax-desktop.apps.berrimax.local";

struct Answer {
  int status = 0;
  nlohmann::json body;
  std::string ErrorCode() const { return body.value("errorCode", ""); }
  std::string Message() const { return body.value("message", ""); }
};

// A signed-in account: its tokens and in-date.
struct Player {
  std::string access;
  std::string refresh;
  std::string inDate;
};

// A fresh temporary directory, removed at the end of the test.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

backend::ServiceConfig TestConfig();

enum class StorageKind { Sqlite, Postgres, PostgresWithRedis };
std::string StorageName(const ::testing::TestParamInfo<StorageKind>& info);

// A schema of its own in the test PostgreSQL database, dropped at the end; Url() connects
// with it as the search path, so the service makes its tables there.
class PostgresSchema {
 public:
  explicit PostgresSchema(const std::string& baseUrl);
  ~PostgresSchema();
  const std::string& Url() const { return url_; }
  // Runs one query as text; every row's columns joined by tabs, rows by newlines.
  std::string Query(const std::string& sql) const;

 private:
  std::string baseUrl_;
  std::string name_;
  std::string url_;
};

// The test PostgreSQL database, or empty when BERRIMAX_TEST_POSTGRES is unset.
std::string TestPostgresUrl();
// The test Redis (BERRIMAX_TEST_REDIS, unix:///... or redis://HOST:PORT), or empty.
std::string TestRedisUrl();

class BackendTest : public ::testing::Test {
 protected:
  explicit BackendTest(StorageKind kind = StorageKind::Sqlite);
  ~BackendTest() override;
  void SetUp() override;

  // The fixture's store opened (again), and a service over it with config.
  std::unique_ptr<backend::storage::Storage> OpenStorage();
  std::unique_ptr<backend::Service> OpenService(const backend::ServiceConfig& config,
                                                std::unique_ptr<backend::ReceiptValidator> receipts = nullptr);
  // Where --db of a berrimax-server points for this store.
  std::string DatabaseLocation() const;
  // Everything the store keeps, as text, to look for what must never be kept in the clear.
  std::string StoredText();

  // Sends a request; body is sent as JSON text unless it is a string, which is sent as is.
  Answer Send(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
              const std::string& access = "", std::map<std::string, std::string> query = {});
  backend::Response SendRaw(const backend::Request& request);

  Player GuestLogin(const std::string& guestId);
  Player NewGuest();  // with a fresh random guest identity
  std::string GoogleToken(const std::string& email, long long lifetimeSeconds = 3600,
                          const std::string& audience = kWebClientId);
  // A new guest with a nickname and a Leaderboard row holding score in the rank table.
  Player RankedPlayer(const std::string& nickname, int score);
  std::string LeaderboardRow(const Player& player);

  TempDirectory directory_;
  StorageKind kind_;
  std::unique_ptr<PostgresSchema> schema_;
  std::string redisPrefix_;  // this test's own keys in the shared test Redis
  std::string dbPath_;
  std::shared_ptr<backend::ManualClock> clock_;
  std::unique_ptr<backend::Service> service_;
  backend::Ed25519Key signinKey_;
};

// The suites that run on SQLite and on PostgreSQL: TEST_P(Suite, ...) with
// class Suite : public OnEveryStorage {} and BACKEND_ON_EVERY_STORAGE(Suite).
class OnEveryStorage : public ::testing::WithParamInterface<StorageKind>, public BackendTest {
 protected:
  OnEveryStorage() : BackendTest(GetParam()) {}
};

#define BACKEND_ON_EVERY_STORAGE(suite)                                                                              \
  INSTANTIATE_TEST_SUITE_P(Storage, suite,                                                                           \
                           ::testing::Values(backend_test::StorageKind::Sqlite, backend_test::StorageKind::Postgres, \
                                             backend_test::StorageKind::PostgresWithRedis),                          \
                           backend_test::StorageName)

}  // namespace backend_test
