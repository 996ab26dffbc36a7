// Google ID tokens as a real deployment checks them: RS256 and ES256 signatures against a key
// set chosen by key id, the issuer, the audience, the times with their skew, the verified
// e-mail; the development key only on a development service; key sets fetched from a loopback
// key server, refreshed by their lifetime and on a new key id, never more often than allowed.
#include "backend/signin_token.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fstream>
#include <functional>
#include <future>

#include "backend/backend_fixture.h"
#include "backend/jwks.h"
#include "backend/jwks_fetch.h"
#include "backend/signing_keys.h"

namespace backend_test {
namespace {

using nlohmann::json;

// The instant at which the fixture's manual clock starts. Claims and limits are counted from it,
// so results do not depend on when the tests run.
const long long kNow = 1'800'000'000;

// Claims that pass every check at kNow: issued 10 s ago and ending in 3590 s, one hour in all. The
// capitals in the e-mail are there to show that the verifier returns it in lower case.
json Claims(const std::string& email = "Ann@Example.com") {
  return {{"iss", "https://accounts.google.com"},
          {"aud", "client-1"},
          {"sub", "1234567890"},
          {"email", email},
          {"email_verified", true},
          {"iat", kNow - 10},
          {"exp", kNow + 3590}};
}

// The private half of the pair whose public half Settings() names as developmentKeyFile.
backend::Ed25519Key DevelopmentPrivateKey() {
  auto pem = backend::ReadTextFile(kResources + "/dev-keys/signin-dev-private.pem");
  return pem ? backend::Ed25519Key::FromPrivatePem(*pem).value() : backend::Ed25519Key{};
}

// The default issuer is the one a development service accepts for this key. Another issuer gives a
// token with a good signature under a name the key may not use.
std::string DevelopmentToken(const std::string& issuer = "https://accounts.berrimax.local") {
  return backend::MakeSigninToken({issuer, "client-1", "dev@example.com", kNow, kNow + 3600}, DevelopmentPrivateKey());
}

// Replaces one part of a compact token.
std::string WithPart(const std::string& token, int part, const std::string& text) {
  // part counts from 0: header, payload, signature. The other two parts are kept as they are, so a
  // new header or payload still carries the signature made for the old text. The token must hold
  // both dots.
  size_t first = token.find('.'), second = token.find('.', first + 1);
  std::string parts[3] = {token.substr(0, first), token.substr(first + 1, second - first - 1),
                          token.substr(second + 1)};
  parts[part] = text;
  return parts[0] + "." + parts[1] + "." + parts[2];
}

// The signing keys are made once for the whole suite, because generating RSA keys is slow. Each
// test gets its own directory and its own clock, so moving the time in one test does not reach
// another.
class SigninTokenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rsa_ = new SigningKey(SigningKey::Rsa("rsa-1"));
    ec_ = new SigningKey(SigningKey::P256("ec-1"));
    stranger_ = new SigningKey(SigningKey::Rsa("rsa-1"));  // the same key id, another key
  }
  static void TearDownTestSuite() {
    delete rsa_;
    delete ec_;
    delete stranger_;
  }

  backend::SigninSettings Settings() {
    // stranger_ is left out on purpose: under the id rsa-1 the set holds only the public key of
    // rsa_.
    std::ofstream(directory_.Path() / "keys.json") << KeySetOf({rsa_, ec_}).dump();
    backend::SigninSettings settings;
    settings.jwksFile = (directory_.Path() / "keys.json").string();
    settings.clientIds = {"client-1", "client-2"};
    // Set for every verifier made from these settings, so the development flag alone decides
    // whether the key counts.
    settings.developmentKeyFile = kResources + "/dev-keys/signin-dev-public.pem";
    return settings;
  }
  // A token of key valid for an hour from the test clock's now.
  std::string Fresh(const SigningKey& key) {
    json claims = Claims();
    long long now = backend::ToUnixSeconds(clock_->Now());
    claims["iat"] = now;
    claims["exp"] = now + 3600;
    return key.Sign({}, claims);
  }
  // Builds a new verifier each time, so no fetched keys or fetch times carry over from one check
  // to the next. Tests about refreshing keep a verifier of their own.
  backend::Result<std::string> Verify(const std::string& token, bool development = false) {
    return backend::SigninVerifier(Settings(), development, clock_).Verify(token);
  }

  static SigningKey* rsa_;
  static SigningKey* ec_;
  static SigningKey* stranger_;
  TempDirectory directory_;
  // Shared with the verifiers, so advancing it here moves the time they see.
  std::shared_ptr<backend::ManualClock> clock_ = std::make_shared<backend::ManualClock>(backend::FromUnixSeconds(kNow));
};

SigningKey* SigninTokenTest::rsa_ = nullptr;
SigningKey* SigninTokenTest::ec_ = nullptr;
SigningKey* SigninTokenTest::stranger_ = nullptr;

// Each case changes a token that would pass, and names a piece of the message it expects, so a
// token refused by the wrong check fails as well.
TEST_F(SigninTokenTest, EachCheckOfAGoogleTokenRefusesWhatItMust) {
  struct Case {
    const char* name;
    std::function<std::string()> token;
    const char* refusal;  // part of the 401 message; nullptr = accepted
  };
  // Returns a function that builds the token when the case runs. It captures key and change by
  // value, because it outlives this call.
  auto signed_ = [](const SigningKey* key, std::function<void(json&, json&)> change = {}) {
    return [key, change] {
      json header = {{"typ", "JWT"}}, claims = Claims();
      if (change) change(header, claims);
      return key->Sign(header, claims);
    };
  };
  auto claim = [&](const char* name, json value) {
    return signed_(rsa_, [name, value](json&, json& claims) {
      // A null value stands for a missing claim, so nullptr in the table erases it. The void casts
      // give both branches of the conditional the same type.
      value.is_null() ? void(claims.erase(name)) : void(claims[name] = value);
    });
  };
  // Settings() keeps the default clock skew: an expiry 30 s ago passes, one 61 s ago does not.
  // 9223372036854775807 is the largest signed 64-bit number, where adding a skew would overflow;
  // 18446744073709551615 fits only unsigned. The fractional exp, 1.9e9, lies after kNow's 1.8e9,
  // so only its number type can get it refused. A huge nbf is simply a time not yet reached.
  const std::vector<Case> cases = {
      {"RS256", signed_(rsa_), nullptr},
      {"ES256", signed_(ec_), nullptr},
      {"the other Google issuer", claim("iss", "accounts.google.com"), nullptr},
      {"the second client id", claim("aud", "client-2"), nullptr},
      {"expired within the skew", claim("exp", kNow - 30), nullptr},
      {"email_verified as text", claim("email_verified", "true"), nullptr},
      {"expired", claim("exp", kNow - 61), "has expired"},
      {"issued in the future", claim("iat", kNow + 120), "issued in the future"},
      {"not valid yet", claim("nbf", kNow + 120), "not valid yet"},
      {"wrong audience", claim("aud", "someone-else"), "another application"},
      {"audience as a list", claim("aud", json::array({"client-1"})), "another application"},
      {"wrong issuer", claim("iss", "https://accounts.example.com"), "unknown issuer"},
      {"the development issuer on a Google key", claim("iss", "https://accounts.berrimax.local"), "unknown issuer"},
      {"email not verified", claim("email_verified", false), "not verified"},
      {"email_verified missing", claim("email_verified", nullptr), "not verified"},
      {"no e-mail", claim("email", nullptr), "no e-mail"},
      {"huge exp", claim("exp", 9223372036854775807LL), "no valid times"},
      {"exp beyond signed 64 bits", claim("exp", 18446744073709551615ULL), "no valid times"},
      {"negative iat", claim("iat", -9223372036854775807LL), "no valid times"},
      {"exp as a fraction", claim("exp", 1.9e9), "no valid times"},
      {"huge nbf", claim("nbf", 9223372036854775807LL), "not valid yet"},
      {"unknown kid", signed_(rsa_, [](json& header, json&) { header["kid"] = "rsa-9"; }), "unknown key"},
      {"no kid", signed_(rsa_, [](json& header, json&) { header["kid"] = ""; }), "names no key"},
      {"ES256 named on an RSA key", signed_(ec_, [](json& header, json&) { header["kid"] = "rsa-1"; }),
       "does not match"},
      {"HS256", signed_(rsa_, [](json& header, json&) { header["alg"] = "HS256"; }), "not signed with"},
      {"alg none",
       [] {
         // The inner call swaps in a header that asks for no signature, the outer one empties the
         // signature. The kid stays a known one, so the refusal must come from the algorithm.
         return WithPart(
             WithPart(rsa_->Sign({}, Claims()), 0, backend::Base64UrlEncode(R"({"alg":"none","kid":"rsa-1"})")), 2, "");
       },
       "not signed with"},
      {"altered payload",
       [] { return WithPart(rsa_->Sign({}, Claims()), 1, backend::Base64UrlEncode(Claims("eve@example.com").dump())); },
       "signature is not valid"},
      {"altered signature",
       [] {
         // An ES256 signature has 64 bytes, or 512 bits, which makes 86 base64url characters of 6
         // bits. The last character carries only 2 of those bits, so changing it might leave the
         // bytes as they were. The third from the end carries 6 full bits, and swapping to A or B
         // always changes it.
         std::string token = ec_->Sign({}, Claims());
         token[token.size() - 3] = token[token.size() - 3] == 'A' ? 'B' : 'A';
         return token;
       },
       "signature is not valid"},
      {"another key under a known kid", signed_(stranger_), "signature is not valid"},
      {"not a token", [] { return std::string("a.b"); }, "expected form"},
      {"over 16 KiB", claim("name", std::string(17 * 1024, 'x')), "expected form"},
      {"the development key on a server without --dev", [] { return DevelopmentToken(); }, "development key"},
  };
  for (const Case& test : cases) {
    auto checked = Verify(test.token());
    if (!test.refusal) {
      EXPECT_TRUE(checked.ok()) << test.name << ": " << checked.error().message;
      // EXPECT_TRUE does not stop the test, so the value is read only if there is one.
      if (checked) {
        EXPECT_EQ(*checked, "ann@example.com") << test.name;
      }
      continue;
    }
    // Stops the test here, because the lines below read an error that an accepted token does not
    // have.
    ASSERT_FALSE(checked.ok()) << test.name;
    EXPECT_EQ(checked.error().status, 401) << test.name;
    EXPECT_NE(checked.error().message.find(test.refusal), std::string::npos)
        << test.name << ": " << checked.error().message;
  }
}

// The first two checks use the same token and settings and differ only in the development flag:
// naming the key in the settings is not enough to make it count.
TEST_F(SigninTokenTest, TheDevelopmentKeyCountsOnlyOnADevelopmentServiceWithItsOwnIssuer) {
  EXPECT_FALSE(Verify(DevelopmentToken(), false).ok());
  auto checked = Verify(DevelopmentToken(), true);
  ASSERT_TRUE(checked.ok()) << checked.error().message;
  EXPECT_EQ(*checked, "dev@example.com");
  // Its tokens cannot pass as Google's, and its key id cannot carry another scheme.
  EXPECT_FALSE(Verify(DevelopmentToken("https://accounts.google.com"), true).ok());
  // Puts the development key's id on an RS256 token signed with a key from the set.
  json header = {{"kid", backend::kSigninKeyId}};
  EXPECT_FALSE(Verify(rsa_->Sign(header, Claims()), true).ok());
}

// The token is good in both halves, so the answer is 503 and not 401: the service lacks its setup.
// The first half has a client id but no key source, the second has keys but no client id.
TEST_F(SigninTokenTest, WithoutKeysOrClientIdsSignInIsNotSetUp) {
  backend::SigninSettings none;
  none.clientIds = {"client-1"};
  auto checked = backend::SigninVerifier(none, false, clock_).Verify(rsa_->Sign({}, Claims()));
  ASSERT_FALSE(checked.ok());
  EXPECT_EQ(checked.error().status, 503);
  backend::SigninSettings noClient = Settings();
  noClient.clientIds.clear();
  EXPECT_EQ(backend::SigninVerifier(noClient, false, clock_).Verify(rsa_->Sign({}, Claims())).error().status, 503);
}

// The old issuer and publicKeyFile are read into the development settings, so an old file does not
// change which issuers count as Google's. A relative path is joined to the directory given as
// second argument: k.pem with /etc/b becomes /etc/b/k.pem.
TEST(SigninConfig, ReadsOlderSigninSectionsAndRefusesSettingsOutOfRange) {
  auto old = backend::ParseServiceConfig(
      R"({"signin": {"issuer": "https://old.example", "webClientId": "c", "publicKeyFile": "k.pem"}})", "/etc/b");
  ASSERT_TRUE(old.ok()) << old.error().message;
  EXPECT_EQ(old->signin.developmentIssuer, "https://old.example");
  EXPECT_EQ(old->signin.developmentKeyFile, "/etc/b/k.pem");
  EXPECT_EQ(old->signin.webClientId, "c");
  EXPECT_EQ(old->signin.issuers, (std::vector<std::string>{"https://accounts.google.com", "accounts.google.com"}));
  EXPECT_FALSE(old->development);  // never from the file
  // In turn: a skew that is too large, a timeout of zero, a text where a list belongs, and a
  // negative interval.
  for (const char* bad : {R"({"signin": {"clockSkewSeconds": 3600}})", R"({"signin": {"jwksTimeoutSeconds": 0}})",
                          R"({"signin": {"clientIds": "c"}})", R"({"signin": {"jwksRefreshSeconds": -1}})"}) {
    EXPECT_FALSE(backend::ParseServiceConfig(bad, "/").ok()) << bad;
  }
}

TEST(Jwks, KeepsOnlySignatureKeysAndRefusesAmbiguousOrEmptySets) {
  SigningKey rsa = SigningKey::Rsa("r"), ec = SigningKey::P256("e");
  // Each altered copy below gets a kid of its own. A repeated kid refuses the whole set, which
  // would hide the check the copy is meant for.
  json encryption = rsa.Jwk();
  encryption["use"] = "enc";
  encryption["kid"] = "enc";
  json otherCurve = ec.Jwk();
  otherCurve["crv"] = "P-384";
  otherCurve["kid"] = "p384";
  json offCurve = ec.Jwk();
  // With y equal to x the point no longer lies on the curve, although both coordinates have the
  // right length.
  offCurve["y"] = offCurve["x"];
  offCurve["kid"] = "off";
  json set = {{"keys", {rsa.Jwk(), ec.Jwk(), encryption, otherCurve, offCurve, {{"kty", "oct"}, {"kid", "h"}}}}};
  auto keys = backend::ParseJwks(set.dump());
  ASSERT_TRUE(keys.ok()) << keys.error().message;
  // Six keys go in and two stay. Keys that cannot be used are dropped without failing the set.
  EXPECT_EQ(keys->size(), 2u);
  EXPECT_TRUE(keys->count("r") && keys->count("e"));

  // Here the whole set is refused: for two keys under one kid, for having no usable key left, and
  // for text that is not a key set at all.
  EXPECT_FALSE(backend::ParseJwks(json{{"keys", {rsa.Jwk(), rsa.Jwk()}}}.dump()).ok());
  EXPECT_FALSE(backend::ParseJwks(json{{"keys", {encryption}}}.dump()).ok());
  EXPECT_FALSE(backend::ParseJwks("[]").ok());
  EXPECT_FALSE(backend::ParseJwks("not json").ok());
}

TEST(Jwks, FetchesOnlyOverHttpsOrFromThisMachineAndReadsTheCacheLifetime) {
  EXPECT_TRUE(backend::CheckJwksUrl("https://www.googleapis.com/oauth2/v3/certs").ok());
  EXPECT_TRUE(backend::CheckJwksUrl("http://127.0.0.1:9/certs").ok());
  EXPECT_TRUE(backend::CheckJwksUrl("http://localhost:9/certs").ok());
  EXPECT_FALSE(backend::CheckJwksUrl("http://www.googleapis.com/oauth2/v3/certs").ok());
  // This host only begins with the loopback address and can belong to anyone, so comparing
  // prefixes would not do. The next URL does point to this machine, but is refused for its user
  // part.
  EXPECT_FALSE(backend::CheckJwksUrl("http://127.0.0.1.example.com/certs").ok());
  EXPECT_FALSE(backend::CheckJwksUrl("http://user@127.0.0.1/certs").ok());
  EXPECT_FALSE(backend::CheckJwksUrl("file:///etc/keys.json").ok());

  using std::chrono::seconds;
  EXPECT_EQ(backend::JwksLifetime("public, max-age=19800, must-revalidate, no-transform"), seconds(19800));
  // Without a max-age the default applies. A number too large for 64 bits is cut to the maximum,
  // and no-store gives a lifetime of zero.
  EXPECT_EQ(backend::JwksLifetime(""), backend::kDefaultJwksLifetime);
  EXPECT_EQ(backend::JwksLifetime("max-age=99999999999999999999999"), backend::kMaxJwksLifetime);
  EXPECT_EQ(backend::JwksLifetime("no-store"), seconds(0));

  // The URL passes the check for this machine, so what fails is the connection: nothing is
  // expected to listen on port 1.
  auto refused = backend::FetchJwks("http://127.0.0.1:1/certs", seconds(2));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().status, 503);
}

// A certificate for 127.0.0.1 that no authority signed, and its key, as PEM files.
void WriteSelfSignedCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key) {
  EVP_PKEY* pair = EVP_EC_gen("P-256");
  X509* x509 = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
  // Valid from a minute ago and for an hour, so that the missing authority, not the dates, is what
  // speaks against the certificate.
  X509_gmtime_adj(X509_getm_notBefore(x509), -60);
  X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
  X509_set_pubkey(x509, pair);
  // name points into x509 and must not be freed. Using it as issuer too is what makes the
  // certificate self-signed.
  X509_NAME* name = X509_get_subject_name(x509);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(x509, name);
  // Signing comes after every field is set, since a later change would no longer match the
  // signature. X509_sign returns the signature's size, or 0 on failure.
  ASSERT_GT(X509_sign(x509, pair, EVP_sha256()), 0);
  FILE* out = std::fopen(certificate.c_str(), "wb");
  PEM_write_X509(out, x509);
  std::fclose(out);
  out = std::fopen(key.c_str(), "wb");
  PEM_write_PrivateKey(out, pair, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
  // X509_set_pubkey took a reference of its own, so the certificate and the key pair are both
  // released here.
  X509_free(x509);
  EVP_PKEY_free(pair);
}

TEST(Jwks, AKeyServerWhoseCertificateNoAuthoritySignedIsRefused) {
  TempDirectory directory;
  WriteSelfSignedCertificate(directory.Path() / "cert.pem", directory.Path() / "key.pem");
  httplib::SSLServer https((directory.Path() / "cert.pem").c_str(), (directory.Path() / "key.pem").c_str());
  ASSERT_TRUE(https.is_valid());
  https.Get("/certs", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(KeySetOf({}).dump(), "application/json");
  });
  // Binding here, and not in the thread, makes the port known before the URL is built.
  int port = https.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { https.listen_after_bind(); });
  auto fetched = backend::FetchJwks("https://127.0.0.1:" + std::to_string(port) + "/certs", std::chrono::seconds(5));
  // The server is stopped and its thread joined before any ASSERT: one that returned earlier would
  // destroy a thread still joinable, which ends the whole process.
  https.stop();
  serving.join();
  ASSERT_FALSE(fetched.ok());
  EXPECT_EQ(fetched.error().status, 503);
  // A key server that cannot be reached also gives 503, so the message has to show that the
  // certificate was the cause.
  EXPECT_NE(fetched.error().message.find("SSLServerVerification"), std::string::npos) << fetched.error().message;
}

// The key server rotates its keys: a new key id fetches the set again (at most once a
// refresh interval), a key that left the set is refused, a stale set is fetched again, and a
// key server that is gone leaves the keys already held in use.
TEST_F(SigninTokenTest, RotatedKeysAreTakenAfterTheRefreshAndRetiredOnesRefused) {
  SigningKey next = SigningKey::P256("ec-2");
  KeyServer keys(KeySetOf({rsa_}), 300);
  backend::SigninSettings settings;
  settings.jwksUrl = keys.Url();
  settings.clientIds = {"client-1"};
  settings.jwksRefreshSeconds = 60;
  // One verifier serves the whole test, because it holds the key set and the time of the last
  // fetch. Fetches are expected at 0 s, at 61 s for the new key id, and at 362 s, when the set is
  // 301 s old.
  backend::SigninVerifier verifier(settings, false, clock_);

  ASSERT_TRUE(verifier.Verify(Fresh(*rsa_)).ok());
  EXPECT_EQ(keys.Fetches(), 1);

  keys.Serve(KeySetOf({&next}));
  // Right after a fetch a new key id waits for the refresh interval: forged ids cannot make
  // the service hammer the key server.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(verifier.Verify(Fresh(next)).error().status, 401);
  EXPECT_EQ(keys.Fetches(), 1);

  // 61 s is past the refresh interval of 60 but within the lifetime of 300, so it is the unknown
  // key id that causes this fetch.
  clock_->Advance(std::chrono::seconds(61));
  auto rotated = verifier.Verify(Fresh(next));
  EXPECT_TRUE(rotated.ok()) << (rotated ? "" : rotated.error().message);
  EXPECT_EQ(keys.Fetches(), 2);
  // rsa-1 is now the unknown id. The clock has not moved since the second fetch, so it is refused
  // without a third.
  auto retired = verifier.Verify(Fresh(*rsa_));
  ASSERT_FALSE(retired.ok());
  EXPECT_NE(retired.error().message.find("unknown key"), std::string::npos);
  EXPECT_EQ(keys.Fetches(), 2);

  // Past its lifetime the set is fetched again even for a known key.
  clock_->Advance(std::chrono::seconds(301));
  EXPECT_TRUE(verifier.Verify(Fresh(next)).ok());
  EXPECT_EQ(keys.Fetches(), 3);
}

// While one request waits for a slow key server, the others go on with the keys held.
TEST_F(SigninTokenTest, ASlowKeyServerHoldsUpOnlyTheRequestThatFetches) {
  SigningKey next = SigningKey::Rsa("rsa-2");
  KeyServer keys(KeySetOf({rsa_}), 300);
  backend::SigninSettings settings;
  settings.jwksUrl = keys.Url();
  settings.clientIds = {"client-1"};
  // Longer than the 20 s the test waits below, so the held fetch does not time out while the test
  // is still looking for it.
  settings.jwksTimeoutSeconds = 30;
  backend::SigninVerifier verifier(settings, false, clock_);
  ASSERT_TRUE(verifier.Verify(Fresh(*rsa_)).ok());

  keys.Serve(KeySetOf({rsa_, &next}));
  keys.Hold(true);
  // Enough to let a new key id fetch again, while the held set stays within its 300 s and rsa_
  // needs no fetch.
  clock_->Advance(std::chrono::seconds(61));
  auto fetching = std::async(std::launch::async, [&] { return verifier.Verify(Fresh(next)).ok(); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits until the key server has counted the second request. This uses the real clock, since the
  // manual one moves only when told to.
  while (keys.Fetches() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(keys.Fetches(), 2);
  // These answer while the fetch still waits: neither needs it.
  EXPECT_TRUE(verifier.Verify(Fresh(*rsa_)).ok());
  // The held set does not know this id and a fetch is already under way, so the answer is an
  // immediate 401, with no second wait.
  EXPECT_EQ(verifier.Verify(Fresh(next)).error().status, 401);
  // Must come before get(), which would otherwise wait for the answer being held back.
  keys.Hold(false);
  EXPECT_TRUE(fetching.get());
  EXPECT_TRUE(verifier.Verify(Fresh(next)).ok());
  // The one released fetch served both the waiting request and the one after it.
  EXPECT_EQ(keys.Fetches(), 2);
}

TEST_F(SigninTokenTest, AKeyServerThatIsGoneLeavesTheHeldKeysInUseAndAnswers503WithoutThem) {
  backend::SigninSettings settings;
  settings.clientIds = {"client-1"};
  settings.jwksTimeoutSeconds = 2;
  {
    // Held by pointer so that the key server can be destroyed while the verifier lives on.
    auto keys = std::make_unique<KeyServer>(KeySetOf({rsa_}), 60);
    settings.jwksUrl = keys->Url();
    backend::SigninVerifier verifier(settings, false, clock_);
    ASSERT_TRUE(verifier.Verify(Fresh(*rsa_)).ok());
    keys.reset();
    // 120 s is past the set's lifetime of 60, so the verifier has reason to fetch again, finds no
    // server, and must fall back on the keys it holds.
    clock_->Advance(std::chrono::seconds(120));
    auto held = verifier.Verify(Fresh(*rsa_));
    EXPECT_TRUE(held.ok()) << (held ? "" : held.error().message);
  }
  // A new verifier holds no keys, so the same failure now leaves nothing to check the token with.
  // That is a 503, not a verdict on the token.
  settings.jwksUrl = "http://127.0.0.1:1/certs";
  auto unreachable = backend::SigninVerifier(settings, false, clock_).Verify(Fresh(*rsa_));
  ASSERT_FALSE(unreachable.ok());
  EXPECT_EQ(unreachable.error().status, 503);
}

}  // namespace
}  // namespace backend_test
