// Store receipts at the back-end: the store's signature, the game's package and products, the
// signed-in account, and each order credited exactly once, also when many submissions of one
// receipt race each other at berrimax-server.

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <array>
#include <atomic>
#include <thread>

#include "backend/backend_fixture.h"
#include "backend/receipts/account_binding.h"
#include "backend/receipts/store_receipt_check.h"
#include "platform/purchase/store_receipt.h"
#include "support/server_process.h"

namespace backend_test {
namespace {

const std::string kPackage = "com.vantrel.berrimax";
const std::string kCoin = "com.vantrel.berrimax.coin1";
const std::string kStoreKey = kResources + "/dev-keys/store-dev-private.pem";

// The values follow the order of the struct's fields: the store's public key file, the package,
// the products on sale; the last two stay at their defaults. The public key belongs to the private
// key that Receipt signs with.
backend::ReceiptSettings StoreSettings() {
  return {kResources + "/dev-keys/store-dev-public.pem", kPackage, {kCoin, "com.vantrel.berrimax.removeads"}, {}, {}};
}

std::string Receipt(const platform::StoreOrder& order, const std::string& key = kStoreKey) {
  std::string error;
  auto receipt = platform::SignStoreReceipt(order, key, &error);
  // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning void.
  // After a failed signing the test goes on with an empty receipt.
  EXPECT_TRUE(receipt) << error;
  return receipt.value_or("");
}

// A private key that is not the store's, written to `file`.
void WriteStrangerKey(const std::filesystem::path& file) {
  EVP_PKEY* key = nullptr;
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
  // Generates an Ed25519 key pair; OpenSSL allocates the key because the pointer starts as null.
  ASSERT_TRUE(context && EVP_PKEY_keygen_init(context) == 1 && EVP_PKEY_keygen(context, &key) == 1);
  FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  // Written without a cipher, so the signing code can load it without a passphrase.
  PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
  EVP_PKEY_free(key);
  EVP_PKEY_CTX_free(context);
}

// The receipt with its order record replaced, the store's signature left as it was.
std::string Tampered(const std::string& receipt, const std::string& productId) {
  auto json = nlohmann::json::parse(receipt);
  const std::string payload = json["payload"];
  // Base64 turns every 4 characters into 3 bytes, so this is the full decoded size with padding
  // counted in.
  std::string order(payload.size() / 4 * 3, '\0');
  const int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(order.data()),
                      reinterpret_cast<const unsigned char*>(payload.data()), static_cast<int>(payload.size()));
  // EVP_DecodeBlock decodes padding as zero bytes and counts them. A record of 10 bytes has 16
  // characters of base64 and comes back as 12 bytes, so the zeros at the end are dropped before
  // the text is parsed as JSON.
  order.resize(static_cast<std::size_t>(n));
  while (!order.empty() && order.back() == '\0') order.pop_back();
  auto record = nlohmann::json::parse(order);
  record["productId"] = productId;
  const std::string text = record.dump();
  // Rounded up to whole groups of three: 10 bytes give 4 * (12 / 3) = 16 characters.
  // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
  std::string encoded(4 * ((text.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
  json["payload"] = encoded;
  return json.dump();
}

class ReceiptsTest : public OnEveryStorage {
 protected:
  ReceiptsTest() {
    backend::ServiceConfig config = TestConfig();
    config.receipts = StoreSettings();
    // The base fixture has already opened a service with its own settings; it is opened again so
    // that the receipt settings take effect. Without a service from the base there is nothing to
    // reopen.
    if (service_) service_ = OpenService(config);
  }
  Answer Submit(const std::string& receipt, const Player& player, bool subscription = false) {
    return Send("POST", "/v1/receipts/google",
                {{"receipt", receipt}, {"description", "receiptDescription"}, {"subscription", subscription}},
                player.access);
  }
};

TEST_P(ReceiptsTest, AGenuineReceiptIsCreditedOnceItsRepeatAnsweredAndAnotherAccountRefused) {
  const Player player = NewGuest();
  const platform::StoreOrder order = platform::NewStoreOrder(kPackage, kCoin);
  const std::string receipt = Receipt(order);
  Answer first = Submit(receipt, player);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.body["orderId"], order.orderId);
  EXPECT_EQ(first.body["productId"], kCoin);

  // The same bytes again from the same account: the answer is a success with the same order id,
  // marked as a repeat, so that a lost first answer does no harm.
  Answer repeat = Submit(receipt, player);
  EXPECT_EQ(repeat.status, 200);
  EXPECT_EQ(repeat.body["orderId"], order.orderId);
  EXPECT_EQ(repeat.body["repeat"], true);
  Answer elsewhere = Submit(receipt, NewGuest());
  EXPECT_EQ(elsewhere.status, 409);
  EXPECT_EQ(elsewhere.ErrorCode(), "ReceiptAlreadyUsed");
}

// The desktop store signs the buyer's obfuscated account id into the receipt.
TEST_P(ReceiptsTest, AReceiptSignedForOneAccountIsRefusedToAnother) {
  const Player buyer = NewGuest(), other = NewGuest();
  platform::StoreOrder order = platform::NewStoreOrder(kPackage, kCoin);
  order.obfuscatedAccountId = backend::ObfuscatedAccountId(buyer.inDate);
  const std::string receipt = Receipt(order);
  // The other account tries first, while the order is still unclaimed, so the 403 comes from the
  // binding and not from an order already used, which would be 409.
  Answer stolen = Submit(receipt, other);
  EXPECT_EQ(stolen.status, 403);
  EXPECT_EQ(stolen.ErrorCode(), "ReceiptOfAnotherAccount");
  // The refused attempt must not have spent the order, or the buyer would be turned away here.
  EXPECT_EQ(Submit(receipt, buyer).status, 200);
}

TEST_P(ReceiptsTest, ReceiptsThatAreNotGenuineForThisGameAreRefused) {
  const Player player = NewGuest();
  const auto stranger = directory_.Path() / "stranger.pem";
  WriteStrangerKey(stranger);
  const std::string genuine = Receipt(platform::NewStoreOrder(kPackage, kCoin));
  // Each case breaks one thing and leaves the rest valid where it can. The tampered record, for
  // instance, names a product the game does sell, so only the signature gives it away.
  const struct {
    const char* what;
    std::string receipt;
    bool subscription = false;
  } cases[] = {
      {"signed by another key", Receipt(platform::NewStoreOrder(kPackage, kCoin), stranger.string())},
      {"for another game", Receipt(platform::NewStoreOrder("com.example.other", kCoin))},
      {"for a product the game does not sell", Receipt(platform::NewStoreOrder(kPackage, "com.vantrel.berrimax.gems"))},
      {"order record changed after signing", Tampered(genuine, "com.vantrel.berrimax.removeads")},
      {"not a receipt", "hello"},
      {"not base64", R"({"payload": "%%%", "signature": "%%%"})"},
      {"no signature", R"({"payload": "eyJ9"})"},
      {"as a subscription", genuine, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Answer answer = Submit(c.receipt, player, c.subscription);
    EXPECT_EQ(answer.status, 400) << answer.body;
    EXPECT_EQ(answer.ErrorCode(), "InvalidReceipt");
    EXPECT_FALSE(answer.Message().empty());
  }
  EXPECT_EQ(Submit(genuine, player).status, 200);  // the genuine one was never spent
}

TEST_P(ReceiptsTest, ASubmissionNeedsASignedInAccount) {
  // The receipt is genuine, so the missing access token is the only ground for refusal.
  Answer answer = Send("POST", "/v1/receipts/google", {{"receipt", Receipt(platform::NewStoreOrder(kPackage, kCoin))}});
  EXPECT_EQ(answer.status, 401);
}

TEST(ReceiptsServer, AnUnreadableStoreKeyIsAServerErrorSoThePurchaseStaysPending) {
  // Package, product and signature are all in order; only the key file cannot be read. That is the
  // server's trouble, so the answer is a 500 and not a refusal of the receipt.
  backend::StoreReceiptCheck check({"/nonexistent/store.pem", kPackage, {kCoin}, {}, {}});
  auto answer = check.Validate({Receipt(platform::NewStoreOrder(kPackage, kCoin)), "", false, "someone"});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error().status, 500);
}

// Sixteen submissions of one receipt at once, from two accounts: one is credited, the other
// submissions of its account are answered as repeats, the other account's are refused.
TEST(ReceiptsServer, ConcurrentSubmissionsOfOneReceiptAreCreditedExactlyOnce) {
  test_support::ServerProcess server;
  ASSERT_TRUE(server.Running()) << server.Output();
  // Every call makes its own client, so the threads below share no connection. A request that gets
  // no response returns status 0, which is later counted under `other` and fails the test.
  auto post = [&](const std::string& path, const nlohmann::json& body, const std::string& access) {
    httplib::Client client(server.Host(), server.Port());
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    httplib::Headers headers;
    if (!access.empty()) headers.emplace("Authorization", "Bearer " + access);
    auto result = client.Post(path.c_str(), headers, body.dump(), "application/json");
    return result ? std::make_pair(result->status, nlohmann::json::parse(result->body, nullptr, false))
                  : std::make_pair(0, nlohmann::json());
  };
  std::vector<std::string> access;
  for (int i = 0; i < 2; ++i) {
    auto login = post("/v1/auth/guest", {{"guestId", backend::RandomHex(16)}}, "");
    ASSERT_EQ(login.first, 200);
    access.push_back(login.second["accessToken"]);
  }
  const std::string receipt = Receipt(platform::NewStoreOrder(kPackage, kCoin));

  constexpr int kThreads = 16;
  std::atomic<int> credited = 0, repeats = 0, used = 0, other = 0;
  // Successes per account, by the same index as `access`, repeats included.
  std::array<std::atomic<int>, 2> successes{};
  std::atomic<bool> go = false;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      // Even threads use the first account and odd ones the second, eight each. The threads spin
      // until `go` is set, so the submissions start together and not one by one as threads are
      // created.
      auto answer =
          post("/v1/receipts/google", {{"receipt", receipt}, {"description", "receiptDescription"}}, access[i % 2]);
      if (answer.first == 200) {
        // The conditional picks the counter that is incremented: a 200 without "repeat" is a
        // credit.
        ++(answer.second.value("repeat", false) ? repeats : credited);
        ++successes[i % 2];
      } else if (answer.first == 409 && answer.second.value("errorCode", "") == "ReceiptAlreadyUsed") {
        ++used;
      } else {
        ++other;
      }
    });
  go = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(credited, 1);
  // With 16 threads the winning account sends 8 submissions, 1 credited and 7 repeats, and the
  // other account's 8 are refused: 1 + 7 + 8 = 16, which leaves none for `other`.
  EXPECT_EQ(repeats, kThreads / 2 - 1);
  EXPECT_EQ(used, kThreads / 2);
  EXPECT_EQ(other, 0);
  // Which account wins is left to the race, so the check is only that one of the two had no
  // success at all.
  EXPECT_TRUE(successes[0] == 0 || successes[1] == 0) << "both accounts were credited";
}

BACKEND_ON_EVERY_STORAGE(ReceiptsTest);

}  // namespace
}  // namespace backend_test
