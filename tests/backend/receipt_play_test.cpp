// The store's purchase check against a stand-in of the store's web API on loopback: the
// service-account login (a signed assertion exchanged for an access token, kept while it
// lives), the purchase lookup by package, product and token, and every answer the store
// gives, mapped to a credit, a refusal or "ask again later".

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "backend/backend_fixture.h"
#include "backend/config.h"
#include "backend/crypto.h"
#include "backend/receipts/account_binding.h"
#include "backend/receipts/play_purchase_check.h"

namespace backend_test {
namespace {

const std::string kPackage = "com.vantrel.berrimax";
const std::string kCoin = "com.vantrel.berrimax.coin1";
const std::string kEmail = "purchases@berrimax-play.iam.example";

// An RSA key of the service account: its private PEM and the key itself, to check signatures.
struct RsaKey {
  // It must start as null, because EVP_PKEY_keygen allocates a new key only when the pointer it is
  // given holds none. This object owns the key and frees it in the destructor, which is why others
  // take the RsaKey by reference.
  EVP_PKEY* pkey = nullptr;
  RsaKey() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr);
    EVP_PKEY_keygen_init(context);
    // The key size is a setting of the generation context, so it has to be set after the init call
    // and before the key is generated.
    EVP_PKEY_CTX_set_rsa_keygen_bits(context, 2048);
    EVP_PKEY_keygen(context, &pkey);
    EVP_PKEY_CTX_free(context);
  }
  ~RsaKey() { EVP_PKEY_free(pkey); }
  // Writes the key unencrypted (no cipher, no passphrase) into a memory BIO, so the text can go
  // straight into the service account's JSON file.
  std::string PrivatePem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    // The pointer received here leads into the BIO's own buffer, so the text is copied into a
    // string before the BIO is freed.
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
  }
  // Checks an RSA signature over SHA-256 with the public half of the same key. Both OpenSSL calls
  // are compared with 1, because a mismatch gives 0 and an error may give a negative number, which
  // would count as true in a plain test.
  bool Verifies(const std::string& message, const std::string& signature) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool ok =
        EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, pkey) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    EVP_MD_CTX_free(context);
    return ok;
  }
};

// The store's web API as far as the server uses it: POST /token and the purchase lookup.
class StoreStandIn {
 public:
  explicit StoreStandIn(const RsaKey& key) : key_(key) {
    server_.Post("/token",
                 [this](const httplib::Request& request, httplib::Response& response) { Token(request, response); });
    // Each group stops at a slash and so takes one path segment: matches[1] is the package,
    // matches[2] the product and matches[3] the purchase token. Lookup reads the first and the
    // third.
    server_.Get(R"(/androidpublisher/v3/applications/([^/]+)/purchases/products/([^/]+)/tokens/([^/]+))",
                [this](const httplib::Request& request, httplib::Response& response) { Lookup(request, response); });
    // Binding happens before the thread starts, so the port is known and Url() is right as soon as
    // the constructor returns. The system picks a free port, so test runs side by side do not
    // collide.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server is stopped, hence a thread of its own.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stopping works only once the loop runs; a loaded machine may take a while to start it.
    for (int i = 0; i < 10000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~StoreStandIn() {
    {
      // The order matters: the flag is set under the mutex and announced first, so a stalled
      // Lookup wakes at once. Otherwise stopping and joining could have to sit out the rest of its
      // ten-second wait.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The purchase resource (or an error status) the store answers for a token of the game.
  void Sell(const std::string& token, int status, nlohmann::json body = nlohmann::json::object()) {
    // Handlers read the map on the server's threads, so it changes only under the mutex. Selling a
    // token again replaces its answer, which is how a test turns a pending purchase into a paid
    // one.
    std::lock_guard lock(mutex_);
    purchases_[token] = {status, std::move(body)};
  }
  void RefuseLogins() { refuseLogins_ = true; }
  void StallLookups() { stall_ = true; }
  int Logins() const { return logins_; }
  std::string LastToken() {
    std::lock_guard lock(mutex_);
    return lastToken_;
  }

  std::condition_variable released;

 private:
  // Answers a token only for an assertion signed by the service account for this endpoint.
  void Token(const httplib::Request& request, httplib::Response& response) {
    // Counted before any check, so a refused login counts as well.
    ++logins_;
    const std::string assertion = request.get_param_value("assertion");
    // The assertion has the form header.claims.signature. For "aa.bbb.cc" first is 2 and second is
    // 6: the claims are the 3 characters from 3, the signature starts at 7, and the signed message
    // is "aa.bbb", everything before the second dot.
    const auto first = assertion.find('.'), second = assertion.rfind('.');
    const auto signature = backend::Base64UrlDecode(assertion.substr(second + 1));
    // With exceptions switched off, unreadable claims become a discarded value, which is not an
    // object and so ends as a refusal below instead of a throw in the handler.
    const auto claims = nlohmann::json::parse(
        backend::Base64UrlDecode(assertion.substr(first + 1, second - first - 1)).value_or(""), nullptr, false);
    // The order of the conditions counts: the signature must have been decoded before it is
    // dereferenced, and the claims must be an object before their fields are read.
    const bool genuine =
        request.get_param_value("grant_type") == "urn:ietf:params:oauth:grant-type:jwt-bearer" && signature &&
        key_.Verifies(assertion.substr(0, second), *signature) && claims.is_object() && claims["iss"] == kEmail &&
        claims["scope"] == "https://www.googleapis.com/auth/androidpublisher" && claims["aud"] == Url() + "/token" &&
        claims["exp"].get<long long>() > claims["iat"].get<long long>();
    if (refuseLogins_ || !genuine) {
      response.status = 401;
      response.set_content(R"({"error":"invalid_client"})", "application/json");
      return;
    }
    // The login's number goes into the token, so the first login gives "access-1". Lookup accepts
    // whatever starts with "access-", and expires_in tells the client that the token may be used
    // for nearly an hour.
    response.set_content(
        nlohmann::json{
            {"access_token", "access-" + std::to_string(logins_)}, {"expires_in", 3599}, {"token_type", "Bearer"}}
            .dump(),
        "application/json");
  }

  void Lookup(const httplib::Request& request, httplib::Response& response) {
    if (stall_) {
      std::unique_lock lock(mutex_);
      // Ten seconds is well beyond the one-second timeout the fixture sets, so the client gives up
      // first. The wait lets go of the mutex, so Sell and the destructor can still take it.
      released.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
      response.status = 504;
      return;
    }
    // rfind with position 0 looks only at the start of the header, so this is a prefix test.
    if (request.get_header_value("Authorization").rfind("Bearer access-", 0) != 0) {
      response.status = 401;
      return;
    }
    std::lock_guard lock(mutex_);
    // Noted before the token is looked up, so LastToken() also shows a token the store does not
    // know.
    lastToken_ = request.matches[3];
    const auto found = purchases_.find(lastToken_);
    if (request.matches[1] != kPackage || found == purchases_.end()) {
      response.status = 404;
      return;
    }
    response.status = found->second.first;
    response.set_content(found->second.second.dump(), "application/json");
  }

  // Only a reference, so the key must outlive this server, whose threads use it in Token.
  const RsaKey& key_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  // Guarded by mutex_ and set once, by the destructor; it is the condition that waiters on
  // `released` check.
  bool released_ = false;
  std::map<std::string, std::pair<int, nlohmann::json>> purchases_;
  std::string lastToken_;
  // Switched by the test's thread while handlers read them, so they are atomic and need no lock.
  std::atomic<bool> refuseLogins_ = false, stall_ = false;
  std::atomic<int> logins_ = 0;
};

// A purchase resource as the store answers it. In these tests state 0 is purchased, 1 cancelled
// and 2 pending; consumption 1 means the purchase is already consumed.
nlohmann::json Purchase(int state, int consumption = 0) {
  return {{"purchaseState", state},
          {"consumptionState", consumption},
          {"acknowledgementState", 0},
          {"orderId", "GPA.3301-0001"},
          {"productId", kCoin},
          {"purchaseTimeMillis", "1798761600000"},
          {"kind", "androidpublisher#productPurchase"}};
}

// The receipt as the game holds it: the store's purchase record.
std::string Receipt(const std::string& token, const std::string& package = kPackage) {
  return nlohmann::json{{"packageName", package}, {"productId", kCoin}, {"purchaseToken", token}}.dump();
}

class PlayPurchaseTest : public BackendTest {
 protected:
  PlayPurchaseTest() : store_(key_) {
    const auto keyFile = directory_.Path() / "service-account.json";
    std::ofstream(keyFile) << nlohmann::json{
        {"type", "service_account"},
        {"client_email", kEmail},
        {"private_key_id", "k1"},
        {"private_key", key_.PrivatePem()},
        {"token_uri",
         store_.Url() + "/token"}}.dump();
    settings_.packageName = kPackage;
    settings_.products = {kCoin};
    settings_.play.serviceAccountFile = keyFile.string();
    settings_.play.apiBaseUrl = store_.Url();
    // Short, so that the stalled store is given up quickly, and far below the ten seconds a
    // stalled Lookup waits.
    settings_.play.timeoutSeconds = 1;
  }
  backend::Result<backend::ValidatedReceipt> Check(const std::string& receipt) {
    backend::PlayPurchaseCheck check(settings_);
    return check.Validate({receipt, "", false, "buyer"});
  }

  // The order of these members is needed: store_ is built with key_ and keeps a reference to it,
  // and members are destroyed in reverse, so the server stops before the key is freed.
  RsaKey key_;
  StoreStandIn store_;
  backend::ReceiptSettings settings_;
};

struct StoreCase {
  const char* name;
  int storeStatus;  // of the lookup
  nlohmann::json storeBody;
  int status;  // of the check: 200 credited
  const char* code;
};

TEST_F(PlayPurchaseTest, EveryAnswerOfTheStoreIsACreditARefusalOrAskAgain) {
  // The state still says purchased; only the refundable quantity of 0 tells that the money went
  // back, and that alone must turn the credit into a refusal.
  nlohmann::json refunded = Purchase(0);
  refunded["refundableQuantity"] = 0;
  nlohmann::json bound = Purchase(0);
  bound["obfuscatedExternalAccountId"] = backend::ObfuscatedAccountId("buyer");
  // A refusal (400) is final, so it is kept for answers that settle the matter: cancelled,
  // refunded, 404 and 410. A pending purchase and the store's own 5xx failures become 503, because
  // a later try may succeed.
  const StoreCase cases[] = {
      {"purchased", 200, bound, 200, ""},
      {"pending", 200, Purchase(2), 503, "ServiceUnavailable"},
      {"cancelled", 200, Purchase(1), 400, "InvalidReceipt"},
      {"refunded", 200, refunded, 400, "InvalidReceipt"},
      {"unknown token", 404, nlohmann::json::object(), 400, "InvalidReceipt"},
      {"gone", 410, nlohmann::json::object(), 400, "InvalidReceipt"},
      {"store fails", 503, nlohmann::json::object(), 503, "ServiceUnavailable"},
      {"store breaks", 500, nlohmann::json::object(), 503, "ServiceUnavailable"},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string token = std::string("token-") + c.name;
    store_.Sell(token, c.storeStatus, c.storeBody);
    auto answer = Check(Receipt(token));
    if (c.status == 200) {
      ASSERT_TRUE(answer.ok()) << answer.error().message;
      EXPECT_EQ(answer->orderId, "GPA.3301-0001");
      EXPECT_EQ(answer->productId, kCoin);
      EXPECT_EQ(answer->obfuscatedAccountId, backend::ObfuscatedAccountId("buyer"));
      EXPECT_FALSE(answer->consumed);
    } else {
      ASSERT_FALSE(answer.ok());
      EXPECT_EQ(answer.error().status, c.status);
      EXPECT_EQ(answer.error().code, c.code);
    }
  }
  // Another game's purchase is refused before the store is asked.
  store_.Sell("token-elsewhere", 200, Purchase(0));
  // The token itself is sold and paid, so the refusal comes from the package name in the receipt.
  auto elsewhere = Check(Receipt("token-elsewhere", "com.other.game"));
  ASSERT_FALSE(elsewhere.ok());
  EXPECT_EQ(elsewhere.error().code, "InvalidReceipt");
  // A consumed purchase is known as such (the route credits it only as a repeat).
  store_.Sell("token-consumed", 200, Purchase(0, 1));
  auto consumed = Check(Receipt("token-consumed"));
  ASSERT_TRUE(consumed.ok());
  EXPECT_TRUE(consumed->consumed);
}

// The token's characters reach the store exactly, and one login serves many lookups.
TEST_F(PlayPurchaseTest, PathPartsAreEncodedAndTheAccessTokenIsKeptWhileItLives) {
  backend::PlayPurchaseCheck check(settings_);
  // Characters that a path or a query may change on the way: a space, a plus, and a final percent
  // sign that would be a broken escape if sent as it is.
  const std::string token = "opaque.token:with=signs+and spaces%";
  store_.Sell(token, 200, Purchase(0));
  for (int i = 0; i < 3; ++i) {
    auto answer = check.Validate({Receipt(token), "", false, "buyer"});
    ASSERT_TRUE(answer.ok()) << answer.error().message;
  }
  EXPECT_EQ(store_.LastToken(), token);
  // All three lookups went through one check object well within the token's 3599 seconds, so a
  // second login would mean that the token was not kept.
  EXPECT_EQ(store_.Logins(), 1);
}

TEST_F(PlayPurchaseTest, ARefusedLoginIsAServerErrorAndAStalledStoreATimeoutNeitherARefusal) {
  store_.Sell("token-1", 200, Purchase(0));
  store_.RefuseLogins();
  auto refused = Check(Receipt("token-1"));
  ASSERT_FALSE(refused.ok());
  // The purchase is good and only the server's own login fails, so the answer must not be a 400,
  // which would tell the game that the receipt is bad.
  EXPECT_EQ(refused.error().status, 500);
  EXPECT_EQ(refused.error().code, "InternalServerErrorException");
}

TEST_F(PlayPurchaseTest, AStoreThatDoesNotAnswerInTimeIsAskAgainLater) {
  store_.Sell("token-1", 200, Purchase(0));
  store_.StallLookups();
  auto stalled = Check(Receipt("token-1"));
  ASSERT_FALSE(stalled.ok());
  EXPECT_EQ(stalled.error().status, 503);
}

TEST(PlaySettings, AreReadFromTheReceiptsSectionOfTheConfig) {
  auto config = backend::ParseServiceConfig(
      R"({"receipts": {"playServiceAccountFile": "keys/play.json", "playApiUrl": "http://127.0.0.1:9",
                       "playTokenUrl": "http://127.0.0.1:9/token", "playTimeoutSeconds": 3}})",
      "/etc/berrimax");
  ASSERT_TRUE(config.ok()) << config.error().message;
  // The key file's relative path is resolved against the directory given as the second argument.
  EXPECT_EQ(config->receipts.play.serviceAccountFile, "/etc/berrimax/keys/play.json");
  EXPECT_EQ(config->receipts.play.apiBaseUrl, "http://127.0.0.1:9");
  EXPECT_EQ(config->receipts.play.tokenUrl, "http://127.0.0.1:9/token");
  EXPECT_EQ(config->receipts.play.timeoutSeconds, 3);
  auto defaults = backend::ParseServiceConfig("{}", "/");
  ASSERT_TRUE(defaults.ok());
  EXPECT_EQ(defaults->receipts.play.apiBaseUrl, "https://androidpublisher.googleapis.com");
  EXPECT_TRUE(defaults->receipts.play.serviceAccountFile.empty());  // the desktop store's check
  auto wrong = backend::ParseServiceConfig(R"({"receipts": {"playTimeoutSeconds": "soon"}})", "/");
  ASSERT_FALSE(wrong.ok());
  // A value of the wrong type fails the whole parse, and the message names the setting by its
  // dotted path.
  EXPECT_NE(wrong.error().message.find("receipts.playTimeoutSeconds"), std::string::npos);
}

// At the route: a purchase that is pending is not recorded, so once paid it is credited.
TEST_F(PlayPurchaseTest, APendingPurchaseIsCreditedOnceItIsPaid) {
  backend::ServiceConfig config = TestConfig();
  config.receipts = settings_;
  service_ = OpenService(config);
  ASSERT_TRUE(service_);
  const Player player = NewGuest();
  store_.Sell("token-later", 200, Purchase(2));
  Answer pending = Send("POST", "/v1/receipts/google", {{"receipt", Receipt("token-later")}}, player.access);
  EXPECT_EQ(pending.status, 503);
  store_.Sell("token-later", 200, Purchase(0));
  Answer paid = Send("POST", "/v1/receipts/google", {{"receipt", Receipt("token-later")}}, player.access);
  EXPECT_EQ(paid.status, 200) << paid.body.dump();
  // A missing "repeat" shows that the pending attempt left no order behind; had it been recorded,
  // this claim would count as the holder's second.
  EXPECT_FALSE(paid.body.contains("repeat"));
}

}  // namespace
}  // namespace backend_test
