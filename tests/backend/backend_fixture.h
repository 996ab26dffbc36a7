// A service over a fresh SQLite file in a temporary directory, on a manual clock, with the
// development sign-in key; helpers to call it and to sign in.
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

class BackendTest : public ::testing::Test {
 protected:
  BackendTest();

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
  std::string dbPath_;
  std::shared_ptr<backend::ManualClock> clock_;
  std::unique_ptr<backend::Service> service_;
  backend::Ed25519Key signinKey_;
};

}  // namespace backend_test
