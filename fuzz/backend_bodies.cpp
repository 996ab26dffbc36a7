// The back-end service against any request body, on every route that takes one. The first byte
// picks the route; the rest is the body, sent by a signed-in player. The service never throws
// or crashes; every answer is a JSON object; a refusal carries an error code and a message for
// the player; and no body, however malformed, is a server error.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "backend/clock.h"
#include "backend/service.h"
#include "support/check.h"
#include "support/scratch_dir.h"

namespace {

struct Route {
  const char* method;
  const char* path;
};
// Every route that reads a body, with its path filled in.
constexpr Route kRoutes[] = {
    {"POST", "/v1/auth/guest"},
    {"POST", "/v1/auth/federation"},
    {"POST", "/v1/auth/refresh"},
    {"POST", "/v1/account/link"},
    {"POST", "/v1/nickname/check"},
    {"PUT", "/v1/account/nickname"},
    {"POST", "/v1/tables/user/rows"},
    {"POST", "/v1/tables/Leaderboard/rows"},
    {"PUT", "/v1/tables/user/rows/2026-01-01T00:00:00.000000Z-00000000"},
    {"PUT", "/v1/ranks/1933feb3-037c-4bdd-a2a6-b3abcf8d9e03/score"},
    {"POST", "/v1/receipts/google"},
};

const std::string kResources = BERRIMAX_RESOURCES_DIR;

// One service for the whole run, over a SQLite file of the harness's own, and a player.
struct Backend {
  fuzz::ScratchDir scratch{"backend_bodies"};
  std::unique_ptr<backend::Service> service;
  std::string authorization;

  Backend() {
    backend::ServiceConfig config;
    config.rankTableId = "1933feb3-037c-4bdd-a2a6-b3abcf8d9e03";
    config.signin.webClientId = "berrimax-desktop.apps.berrimax.local";
    config.signin.developmentKeyFile = kResources + "/dev-keys/signin-dev-public.pem";
    config.development = true;
    config.receipts.publicKeyFile = kResources + "/dev-keys/store-dev-public.pem";
    auto opened = backend::Service::OpenSqlite((scratch / "fuzz.db").string(), config);
    FUZZ_CHECK(opened.ok(), "the service opens");
    service = std::move(*opened);
    backend::Request login{"POST", "/v1/auth/guest", {}, "", R"({"guestId":"00112233445566778899aabbccddeeff"})",
                           "fuzz"};
    const auto answer = nlohmann::json::parse(service->Handle(login).body, nullptr, false);
    FUZZ_CHECK(answer.contains("accessToken"), "the player signs in");
    authorization = "Bearer " + answer["accessToken"].get<std::string>();
  }
};

const std::set<int> kStatuses = {200, 400, 401, 403, 404, 405, 409, 429, 501, 503};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Backend backend;
  if (size == 0) return 0;
  const Route& route = kRoutes[data[0] % std::size(kRoutes)];
  backend::Request request{route.method,
                           route.path,
                           {},
                           backend.authorization,
                           std::string(reinterpret_cast<const char*>(data + 1), size - 1),
                           "fuzz"};
  const backend::Response response = backend.service->Handle(request);

  FUZZ_CHECK(kStatuses.count(response.status) == 1, "a known status, never a server error");
  const auto body = nlohmann::json::parse(response.body, nullptr, false);
  FUZZ_CHECK(body.is_object(), "every answer is a JSON object");
  if (response.status != 200) {
    FUZZ_CHECK(body.contains("errorCode") && body["errorCode"].is_string(), "a refusal names its error code");
    FUZZ_CHECK(body.contains("message") && body["message"].is_string(), "a refusal says why");
  }
  return 0;
}
