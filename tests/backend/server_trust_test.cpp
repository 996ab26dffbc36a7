// Which keys berrimax-server trusts, run as players would meet it: without --dev it refuses to
// start on a config that names a development key (those every copy of the game carries) or a
// key file it cannot use, in one line; with keys of its own it refuses every development token
// and receipt.
#include <gtest/gtest.h>

#include <fstream>

#include "backend/backend_fixture.h"
#include "backend/http_calls.h"
#include "backend/signing_keys.h"
#include "platform/purchase/store_receipt.h"

namespace backend_test {
namespace {

using nlohmann::json;

// The traces one launch leaves once it has ended. Standard output is thrown away, so error holds
// all the text a test can check.
struct Refusal {
  int status = 0;
  std::string error;  // standard error
};

// Starts the server on config (a JSON text written beside the database); it must stop at once.
Refusal StartRefused(const TempDirectory& directory, const json& config, bool development) {
  // Calls that share a directory reuse these file names. Each call overwrites the config, and the
  // shell empties errors.txt before the server runs, so a case never reads the message of the one
  // before. The temporary stream closes at the end of its statement, so the config is complete on
  // disk before the launch.
  const auto file = directory.Path() / "server-config.json";
  std::ofstream(file) << config.dump(2);
  const auto errors = directory.Path() / "errors.txt";
  // Port 0 lets the system pick a free port, so a launch cannot fail because a port is taken. The
  // paths go into a shell command unquoted: the directory's path must hold no spaces or shell
  // characters.
  std::string command = std::string(BERRIMAX_BINARY_DIR) + "/berrimax-server --listen 127.0.0.1:0 --db " +
                        (directory.Path() / "server.db").string() + " --config " + file.string() +
                        (development ? " --dev" : "") + " > /dev/null 2> " + errors.string() + " < /dev/null";
  // A server that wrongly starts would listen until stopped: give it a bounded life.
  int status = std::system(("timeout 20 " + command).c_str());
  std::ifstream in(errors);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // timeout passes on the server's own exit status, but gives 124 when the 20 seconds run out. A
  // server that started therefore shows up as 124, not as the 2 the tests expect.
  return {WEXITSTATUS(status), text};
}

// The config from the resources folder, with its four development key paths put under kResources,
// because StartRefused writes its copy into another directory, away from the key files.
json Shipped() {
  json config = json::parse(std::ifstream(kResources + "/server-config.json"));
  config["signin"]["developmentKeyFile"] = kResources + "/dev-keys/signin-dev-public.pem";
  config["receipts"]["publicKeyFile"] = kResources + "/dev-keys/store-dev-public.pem";
  config["signin"]["developmentSigningKeyFile"] = kResources + "/dev-keys/signin-dev-private.pem";
  config["receipts"]["developmentSigningKeyFile"] = kResources + "/dev-keys/store-dev-private.pem";
  return config;
}

TEST(ServerTrust, RefusesToStartOnDevelopmentKeysWithoutDevAndOnKeyFilesItCannotUse) {
  TempDirectory directory;
  SigningKey own = SigningKey::Rsa("own-1");
  const std::string ownKeys = (directory.Path() / "own-keys.json").string();
  std::ofstream(ownKeys) << KeySetOf({&own}).dump();
  // This file has the same content as ownKeys, so only the folder it lies in can be the reason for
  // a refusal.
  std::filesystem::create_directories(directory.Path() / "dev-keys");
  const std::string keysInDevFolder = (directory.Path() / "dev-keys" / "keys.json").string();
  std::ofstream(keysInDevFolder) << KeySetOf({&own}).dump();
  const std::string garbage = (directory.Path() / "garbage.json").string();
  // Valid JSON with an empty key list. It serves two cases: as a key set without a key, and as a
  // service account file that is not one.
  std::ofstream(garbage) << "{\"keys\": []}";

  // Replaces the whole signin section, which drops the development keys Shipped() put there, and
  // erases both development entries from receipts. What a case then adds is the one thing it
  // tests.
  auto ownConfig = [&](json signinChange) {
    json config = Shipped();
    config["signin"] = {{"clientIds", {kWebClientId}}, {"jwksFile", ownKeys}};
    // A merge patch treats null as removal: a change of {"jwksFile", nullptr} takes ownKeys out
    // again, so that the plain HTTP case is left with jwksUrl as its only key source.
    config["signin"].merge_patch(signinChange);
    config["receipts"].erase("publicKeyFile");
    config["receipts"].erase("developmentSigningKeyFile");
    return config;
  };
  json ownKeysButStoreDevKey = ownConfig(json::object());
  ownKeysButStoreDevKey["receipts"]["publicKeyFile"] = kResources + "/dev-keys/store-dev-public.pem";
  json missingServiceAccount = ownConfig(json::object());
  missingServiceAccount["receipts"]["playServiceAccountFile"] = (directory.Path() / "missing-account.json").string();
  json garbageServiceAccount = ownConfig(json::object());
  garbageServiceAccount["receipts"]["playServiceAccountFile"] = garbage;
  // This case and missingStoreKey run with --dev, where development keys are allowed, so the
  // refusal must come from the file itself: one holds the wrong half of a key pair, the other does
  // not exist.
  json publicSigningKey = Shipped();
  publicSigningKey["receipts"]["developmentSigningKeyFile"] = kResources + "/dev-keys/store-dev-public.pem";
  json missingStoreKey = Shipped();
  missingStoreKey["receipts"]["publicKeyFile"] = (directory.Path() / "missing-store.pem").string();

  // says is a piece of the expected error line, mostly the setting at fault; development adds
  // --dev to the command.
  struct Case {
    const char* name;
    json config;
    bool development;
    const char* says;
  };
  // The old setting publicKeyFile is expected to be reported as signin.developmentKeyFile, the
  // name it is read into.
  const std::vector<Case> cases = {
      {"the shipped config", Shipped(), false, "development keys"},
      {"the old name of the sign-in key",
       ownConfig({{"publicKeyFile", kResources + "/dev-keys/signin-dev-public.pem"}}), false,
       "signin.developmentKeyFile"},
      {"the store's development key", ownKeysButStoreDevKey, false, "receipts.publicKeyFile"},
      {"a key set in a dev-keys folder", ownConfig({{"jwksFile", keysInDevFolder}}), false, "signin.jwksFile"},
      {"a missing key set", ownConfig({{"jwksFile", (directory.Path() / "missing.json").string()}}), false,
       "cannot be read"},
      {"a missing store key, even with --dev", missingStoreKey, true, "receipts.publicKeyFile) cannot be read"},
      {"a signing key that is a public key, even with --dev", publicSigningKey, true,
       "(receipts.developmentSigningKeyFile) holds no Ed25519 private key"},
      {"a key set with no key", ownConfig({{"jwksFile", garbage}}), false, "holds no RS256 or ES256 key"},
      {"a missing store service account", missingServiceAccount, false,
       "receipts.playServiceAccountFile) cannot be read"},
      {"a store service account that is not one", garbageServiceAccount, false, "is not a service account's key file"},
      {"a key set over plain HTTP", ownConfig({{"jwksFile", nullptr}, {"jwksUrl", "http://keys.example.com/certs"}}),
       false, "https://"},
  };
  for (const Case& test : cases) {
    Refusal refusal = StartRefused(directory, test.config, test.development);
    EXPECT_EQ(refusal.status, 2) << test.name << ": " << refusal.error;
    EXPECT_NE(refusal.error.find(test.says), std::string::npos) << test.name << ": " << refusal.error;
    // One newline means one line: a second message or a stack trace would fail here.
    EXPECT_EQ(std::count(refusal.error.begin(), refusal.error.end(), '\n'), 1) << test.name << ": " << refusal.error;
    // The refusal has to come before the database is created. All cases share the directory, so a
    // database left by one case would also fail the cases after it.
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / "server.db")) << test.name;
  }
  // The refusal of the shipped config must also name both ways on: the --dev flag and the setting
  // for a real key set.
  Refusal shipped = StartRefused(directory, Shipped(), false);
  EXPECT_NE(shipped.error.find("--dev"), std::string::npos) << shipped.error;
  EXPECT_NE(shipped.error.find("signin.jwksUrl"), std::string::npos) << shipped.error;
}

TEST(ServerTrust, AServerWithItsOwnKeysRefusesEveryDevelopmentTokenAndReceipt) {
  TempDirectory directory;
  SigningKey own = SigningKey::P256("own-ec-1");
  const std::string ownKeys = (directory.Path() / "own-keys.json").string();
  std::ofstream(ownKeys) << KeySetOf({&own}).dump();
  test_support::ServerProcess::Options options;
  options.development = false;
  // The four nulls name the same development key settings that Shipped() fills in; only jwksFile
  // gets a value, the test's own key set.
  options.configPatch = {
      {"signin", {{"developmentKeyFile", nullptr}, {"developmentSigningKeyFile", nullptr}, {"jwksFile", ownKeys}}},
      {"receipts", {{"publicKeyFile", nullptr}, {"developmentSigningKeyFile", nullptr}}}};
  test_support::ServerProcess server(options);
  ASSERT_TRUE(server.Running()) << server.Output();
  httplib::Client client = ClientOf(server);

  // The server is a separate process on the system clock, so the tokens need real times. With
  // valid times and the right audience, they give it no other reason for a 401 than their key and
  // issuer.
  long long now = backend::ToUnixSeconds(backend::SystemClock().Now());
  auto developmentKey =
      backend::Ed25519Key::FromPrivatePem(*backend::ReadTextFile(kResources + "/dev-keys/signin-dev-private.pem"));
  ASSERT_TRUE(developmentKey.ok());
  // The development key is tried under its own issuer and under Google's, so that neither name
  // gets it accepted.
  for (const char* issuer : {"https://accounts.berrimax.local", "https://accounts.google.com"}) {
    std::string token =
        backend::MakeSigninToken({issuer, kWebClientId, "dev@example.com", now, now + 3600}, *developmentKey);
    HttpAnswer answer = Call(client, "POST", "/v1/auth/federation", {{"provider", "google"}, {"idToken", token}});
    EXPECT_EQ(answer.status, 401) << issuer << ": " << answer.body.dump();
  }
  // The counterpart to the refusals above: a token signed with the server's own key must get in.
  // Without it, a server that refused everyone would pass. The sign-in also yields the access
  // token that the receipt call needs.
  json claims = {{"iss", "https://accounts.google.com"},
                 {"aud", kWebClientId},
                 {"sub", "42"},
                 {"email", "own@example.com"},
                 {"email_verified", true},
                 {"iat", now},
                 {"exp", now + 3600}};
  HttpAnswer signedIn =
      Call(client, "POST", "/v1/auth/federation", {{"provider", "google"}, {"idToken", own.Sign({}, claims)}});
  ASSERT_EQ(signedIn.status, 200) << signedIn.body.dump();

  std::string error;
  auto receipt =
      platform::SignStoreReceipt(platform::NewStoreOrder("com.vantrel.berrimax", "com.vantrel.berrimax.coin1"),
                                 kResources + "/dev-keys/store-dev-private.pem", &error);
  // Stops here if signing failed, so that a bad receipt made by the test is not mistaken for a
  // refusal by the server.
  ASSERT_TRUE(receipt) << error;
  HttpAnswer purchase = Call(client, "POST", "/v1/receipts/google",
                             {{"receipt", *receipt}, {"description", "receiptDescription"}, {"subscription", false}},
                             signedIn.body.value("accessToken", ""));
  // Any status but 200 passes: the test fixes that the receipt is refused, not with which code.
  EXPECT_NE(purchase.status, 200) << purchase.body.dump();
}

}  // namespace
}  // namespace backend_test
