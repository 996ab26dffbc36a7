// What berrimax-server signs with --dev for the browser page, which carries no key: ID tokens
// for the account chooser and store receipts for the payment sheet. They exist only with --dev,
// what they sign is what the service accepts, a receipt is bound to the buyer it names, and bad
// input gets a 400 that says what is wrong.
#include "backend/server/development_signing.h"

#include <gtest/gtest.h>

#include <fstream>

#include "backend/backend_fixture.h"
#include "backend/http_calls.h"
#include "backend/receipts/account_binding.h"

namespace backend_test {
namespace {

using nlohmann::json;

// In the last test this is the one product on sale, so any other id counts as unknown there.
constexpr const char* kCoin = "com.vantrel.berrimax.coin1";

// A page folder for --web: the page's own files do not matter here.
std::string PageFolder(const TempDirectory& directory) {
  const auto folder = directory.Path() / "page";
  std::filesystem::create_directories(folder);
  // The stream is a temporary that closes at the end of the statement, so the page is on disk
  // before the server starts. In the tests the directory is declared before the server and so
  // outlives it.
  std::ofstream(folder / "index.html") << "<!doctype html>";
  return folder.string();
}

json WebConfig(httplib::Client& client) {
  auto answer = client.Get("/web-config");
  // No answer gives null and bad JSON gives a discarded value. Calling value() on either throws,
  // so a server that does not answer fails the test instead of passing on a default.
  return answer ? json::parse(answer->body, nullptr, false) : json();
}

TEST(DevelopmentSigning, ADevServerSignsTokensAndReceiptsTheServiceAcceptsForTheBuyerNamed) {
  TempDirectory directory;
  test_support::ServerProcess::Options options;
  options.extraArguments = {"--web", PageFolder(directory)};
  test_support::ServerProcess server(options);
  ASSERT_TRUE(server.Running()) << server.Output();
  httplib::Client client = ClientOf(server);
  // The fallback is the opposite of what is expected, here and in the test without --dev, so a
  // missing field fails in both.
  EXPECT_EQ(WebConfig(client).value("development", false), true) << "the page may offer the stand-ins";

  HttpAnswer token =
      Call(client, "POST", "/dev/id-token", {{"email", " Ann@Example.com "}, {"audience", kWebClientId}});
  ASSERT_EQ(token.status, 200) << token.body.dump();
  HttpAnswer signedIn = Call(client, "POST", "/v1/auth/federation",
                             {{"provider", "google"}, {"idToken", token.body.value("idToken", "")}});
  ASSERT_EQ(signedIn.status, 200) << signedIn.body.dump();
  Player ann{signedIn.body["accessToken"], signedIn.body["refreshToken"], signedIn.body["inDate"]};
  HttpAnswer me = Call(client, "GET", "/v1/account/me", nullptr, ann.access);
  EXPECT_NE(me.body.dump().find("ann@example.com"), std::string::npos) << me.body.dump();

  Player bo = HttpGuest(client);
  HttpAnswer bought = Call(client, "POST", "/dev/store-receipt",
                           {{"productId", kCoin}, {"obfuscatedAccountId", backend::ObfuscatedAccountId(ann.inDate)}});
  ASSERT_EQ(bought.status, 200) << bought.body.dump();
  const json claim = {{"receipt", bought.body.value("receipt", "")}, {"description", "d"}, {"subscription", false}};
  // Bo tries first with exactly the claim Ann sends next. The order matters: it shows that a
  // refused claim does not use up the receipt for its real buyer.
  HttpAnswer stolen = Call(client, "POST", "/v1/receipts/google", claim, bo.access);
  EXPECT_EQ(stolen.status, 403) << stolen.body.dump();
  HttpAnswer credited = Call(client, "POST", "/v1/receipts/google", claim, ann.access);
  ASSERT_EQ(credited.status, 200) << credited.body.dump();
  // The two fallbacks differ, so an order id missing from both answers cannot pass as a match.
  EXPECT_EQ(credited.body.value("orderId", ""), bought.body.value("orderId", "?"));
  EXPECT_EQ(credited.body.value("productId", ""), kCoin);
}

TEST(DevelopmentSigning, WithoutDevTheRoutesAreNotThereAndThePageOffersNoStandIns) {
  TempDirectory directory;
  test_support::ServerProcess::Options options;
  options.development = false;
  options.extraArguments = {"--web", PageFolder(directory)};
  // Besides turning development off, this sets all four key settings to null, so the server runs
  // with neither the development keys nor the receipts' public key.
  options.configPatch = {{"signin", {{"developmentKeyFile", nullptr}, {"developmentSigningKeyFile", nullptr}}},
                         {"receipts", {{"publicKeyFile", nullptr}, {"developmentSigningKeyFile", nullptr}}}};
  test_support::ServerProcess server(options);
  ASSERT_TRUE(server.Running()) << server.Output();
  httplib::Client client = ClientOf(server);
  EXPECT_EQ(WebConfig(client).value("development", true), false);
  for (const char* path : {"/dev/id-token", "/dev/store-receipt"}) {
    // One body carries a field for each route, so the same call serves both paths and the 404 can
    // only mean that the route is absent.
    HttpAnswer answer = Call(client, "POST", path, {{"email", "ann@example.com"}, {"productId", kCoin}});
    EXPECT_EQ(answer.status, 404) << path << ": " << answer.body.dump();
  }
}

TEST(DevelopmentSigning, BadInputIsRefusedWithWhatIsWrong) {
  // The signer is built directly from a config, without a server process, and given both signing
  // keys, one client id and one product. Complete() holds only with the keys in place, as the
  // keyless one below shows.
  backend::ServiceConfig config;
  config.signin.clientIds = {kWebClientId};
  config.signin.developmentSigningKeyFile = kResources + "/dev-keys/signin-dev-private.pem";
  config.receipts.developmentSigningKeyFile = kResources + "/dev-keys/store-dev-private.pem";
  config.receipts.products = {kCoin};
  const backend::server::DevelopmentSigning signing(config);
  ASSERT_TRUE(signing.Complete());
  const std::string buyer = backend::ObfuscatedAccountId("someone");

  struct Case {
    const char* method;
    const char* path;
    std::string body;
    int status;
    // A fragment that the message must contain, so that each refusal is checked for naming its
    // cause and not only for its status.
    const char* says;
  };
  const std::vector<Case> cases = {
      {"POST", "/dev/id-token", "not json", 400, "JSON object"},
      {"POST", "/dev/id-token", json{{"email", "no address"}, {"audience", kWebClientId}}.dump(), 400, "email"},
      {"POST", "/dev/id-token", json{{"email", 7}, {"audience", kWebClientId}}.dump(), 400, "email"},
      {"POST", "/dev/id-token", json{{"email", "ann@example.com"}}.dump(), 400, "audience"},
      {"POST", "/dev/id-token", json{{"email", "ann@example.com"}, {"audience", "other.app"}}.dump(), 400, "client id"},
      {"GET", "/dev/id-token", "", 405, "POST"},
      {"POST", "/dev/store-receipt", "[1]", 400, "JSON object"},
      {"POST", "/dev/store-receipt", json{{"obfuscatedAccountId", buyer}}.dump(), 400, "productId"},
      {"POST", "/dev/store-receipt", json{{"productId", "com.example.gold"}}.dump(), 400, "sells"},
      {"POST", "/dev/store-receipt", json{{"productId", kCoin}, {"obfuscatedAccountId", "ann"}}.dump(), 400,
       "obfuscatedAccountId"},
      {"POST", "/dev/store-receipt", json{{"productId", kCoin}, {"obfuscatedAccountId", true}}.dump(), 400,
       "obfuscatedAccountId"},
  };
  for (const Case& test : cases) {
    backend::Request request{test.method, test.path, {}, "", test.body, "test"};
    const auto answer = signing.Answer(request);
    // An empty result would mean that the path is not the signer's. Bad input and a wrong method
    // on its own paths still have to produce an answer.
    ASSERT_TRUE(answer) << test.path;
    EXPECT_EQ(answer->status, test.status) << test.body;
    EXPECT_NE(json::parse(answer->body).value("message", "").find(test.says), std::string::npos)
        << test.body << ": " << answer->body;
  }
  // For a path it does not own the signer returns nothing instead of a 404, which leaves the
  // request for its caller to handle.
  EXPECT_FALSE(signing.Answer({"POST", "/v1/auth/guest", {}, "", "{}", "test"})) << "not its path";

  backend::ServiceConfig keyless;
  const backend::server::DevelopmentSigning without(keyless);
  EXPECT_FALSE(without.Complete());
  // Without keys the signer still owns its paths: it answers 503 and names the missing setting, so
  // the cause is visible to whoever set up the server.
  const auto answer = without.Answer({"POST", "/dev/id-token", {}, "", "{}", "test"});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 503);
  EXPECT_NE(answer->body.find("signin.developmentSigningKeyFile"), std::string::npos) << answer->body;
}

}  // namespace
}  // namespace backend_test
