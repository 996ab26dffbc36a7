#include "backend/backend_fixture.h"

#include <random>

namespace backend_test {

TempDirectory::TempDirectory() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("berrimax-backend-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

backend::ServiceConfig TestConfig() {
  backend::ServiceConfig config;
  config.rankTableId = kRankId;
  config.signin.webClientId = kWebClientId;
  config.signin.publicKeyFile = kResources + "/dev-keys/signin-dev-public.pem";
  return config;
}

namespace {

backend::Ed25519Key LoadPrivateKey() {
  auto pem = backend::ReadTextFile(kResources + "/dev-keys/signin-dev-private.pem");
  EXPECT_TRUE(pem.ok());
  auto key = backend::Ed25519Key::FromPrivatePem(pem.ok() ? *pem : "");
  EXPECT_TRUE(key.ok());
  return key.ok() ? *key : backend::Ed25519Key{};
}

}  // namespace

BackendTest::BackendTest()
    : dbPath_((directory_.Path() / "backend.db").string()),
      clock_(std::make_shared<backend::ManualClock>(backend::FromUnixSeconds(1798146300))),  // 2026-12-24 21:05 UTC
      signinKey_(LoadPrivateKey()) {
  auto opened = backend::Service::OpenSqlite(dbPath_, TestConfig(), clock_);
  if (!opened)
    ADD_FAILURE() << opened.error().message;
  else
    service_ = std::move(*opened);
}

backend::Response BackendTest::SendRaw(const backend::Request& request) { return service_->Handle(request); }

Answer BackendTest::Send(const std::string& method, const std::string& path, const nlohmann::json& body,
                         const std::string& access, std::map<std::string, std::string> query) {
  backend::Request request{method,
                           path,
                           std::move(query),
                           access.empty() ? "" : "Bearer " + access,
                           body.is_null()     ? ""
                           : body.is_string() ? body.get<std::string>()
                                              : body.dump(),
                           "test"};
  backend::Response response = SendRaw(request);
  Answer answer{response.status, nlohmann::json::parse(response.body, nullptr, false)};
  EXPECT_FALSE(answer.body.is_discarded()) << "not JSON: " << response.body;
  return answer;
}

Player BackendTest::GuestLogin(const std::string& guestId) {
  Answer answer = Send("POST", "/v1/auth/guest", {{"guestId", guestId}, {"note", "1.0.1(31)_guest"}});
  EXPECT_EQ(answer.status, 200) << answer.body.dump();
  if (answer.status != 200) return {};
  return Player{answer.body["accessToken"], answer.body["refreshToken"], answer.body["inDate"]};
}

Player BackendTest::NewGuest() { return GuestLogin(backend::RandomHex(16)); }

std::string BackendTest::GoogleToken(const std::string& email, long long lifetimeSeconds, const std::string& audience) {
  long long now = backend::ToUnixSeconds(clock_->Now());
  return backend::MakeSigninToken({"https://accounts.berrimax.local", audience, email, now, now + lifetimeSeconds},
                                  signinKey_);
}

std::string BackendTest::LeaderboardRow(const Player& player) {
  Answer read = Send("GET", "/v1/tables/Leaderboard/rows", nullptr, player.access);
  if (read.status == 200 && !read.body["rows"].empty()) return read.body["rows"][0]["inDate"]["S"];
  Answer inserted = Send("POST", "/v1/tables/Leaderboard/rows", {{"columns", {{"rich", 0}}}}, player.access);
  EXPECT_EQ(inserted.status, 200) << inserted.body.dump();
  return inserted.body.value("inDate", "");
}

Player BackendTest::RankedPlayer(const std::string& nickname, int score) {
  Player player = NewGuest();
  EXPECT_EQ(Send("PUT", "/v1/account/nickname", {{"nickname", nickname}}, player.access).status, 200);
  Answer posted = Send(
      "PUT", "/v1/ranks/" + kRankId + "/score",
      {{"table", "Leaderboard"}, {"rowInDate", LeaderboardRow(player)}, {"columns", {{"rich", score}}}}, player.access);
  EXPECT_EQ(posted.status, 200) << posted.body.dump();
  return player;
}

}  // namespace backend_test
