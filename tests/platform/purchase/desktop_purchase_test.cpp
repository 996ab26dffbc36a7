// The desktop store: prices from its list, the payment sheet, signed receipts the back-end
// accepts, receipts kept owner-only across restarts, pending purchases handed again, and the
// setting that makes it fail to start.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "platform/overlay/platform_overlay.h"
#include "platform/purchase/buyer_id.h"
#include "platform/purchase/desktop_purchase_service.h"
#include "platform/purchase/payment_sheet.h"
#include "platform/scratch_dir.h"

namespace {

using platform::Product;
using platform::PurchaseFailureReason;
using platform::PurchaseProcessingResult;

// Plays the store's side and the game's side of a purchase in one process. Start creates a service
// and registers the products, and its answer reaches a RecordingListener some frames later; the
// test then buys through the controller the listener was given and presses the buttons of the
// payment sheet. Receipts are checked by verifying their signature with the public key and reading
// the signed order. A restart is a second service on the same scratch folder, so what it knows of
// earlier purchases comes from the ledger file. The listener must outlive the service, which holds
// a plain pointer to it.
constexpr const char* kCoin = "com.vantrel.berrimax.coin1";
constexpr const char* kRemoveAds = "com.vantrel.berrimax.removeads";

// Decodes to exact length. EVP_DecodeBlock writes three bytes for every four characters and counts
// padding as data: "QQ==" gives n = 3, the two '=' take off two, and the single byte "A" is left.
// Stray zero bytes would spoil the signature check.
std::string Unbase64(const std::string& text) {
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // A negative count means the text was not valid base64, and the caller gets an empty string.
  if (n < 0) return {};
  std::size_t size = static_cast<std::size_t>(n);  // padding decodes as zero bytes
  if (!text.empty() && text.back() == '=') --size;
  if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

// The order record of a receipt when the store's public key verifies its signature.
std::optional<nlohmann::json> VerifiedOrder(const std::string& receiptText) {
  // Text that is no JSON, or that lacks a field, throws here and so fails the test; an empty
  // result is kept for a missing key file or a signature that does not verify.
  const auto receipt = nlohmann::json::parse(receiptText);
  const std::string payload = Unbase64(receipt.at("payload").get<std::string>());
  const std::string signature = Unbase64(receipt.at("signature").get<std::string>());
  FILE* file = std::fopen(BERRIMAX_RESOURCES_DIR "/dev-keys/store-dev-public.pem", "rb");
  if (!file) return std::nullopt;
  EVP_PKEY* key = PEM_read_PUBKEY(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Without a key the calls are skipped and the result is false. The null digest leaves the choice
  // of digest to the key's type. Only a return of 1 means verified: 0 is a mismatch and a negative
  // value an error.
  const bool genuine =
      key && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
      EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                       reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) == 1;
  EVP_MD_CTX_free(context);
  EVP_PKEY_free(key);
  if (!genuine) return std::nullopt;
  // Parsed from the very bytes that were verified, so the order fields the tests compare are the
  // signed ones.
  return nlohmann::json::parse(payload);
}

// Stands in for the game: keeps each callback's arguments in order of arrival and replies to
// purchases with `answer`. Every callback also checks its thread, since the service has to call
// back on the game's own thread.
class RecordingListener : public platform::StoreListener {
 public:
  // Null until the store has started, and still null after a failed start.
  std::shared_ptr<platform::StoreController> controller;
  std::optional<platform::InitializationFailureReason> initFailure;
  std::vector<Product> processed;
  std::vector<std::pair<std::string, PurchaseFailureReason>> failed;
  // Set it before Start when a test needs Pending, because a purchase left over from an earlier
  // run is handed over while the service starts.
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
  // Taken when the listener is constructed, so it has to be created on the test's thread.
  std::thread::id mainThread = std::this_thread::get_id();
  bool bOffMainThread = false;

  void OnInitialized(std::shared_ptr<platform::StoreController> c) override {
    Check();
    controller = std::move(c);
  }
  void OnInitializeFailed(platform::InitializationFailureReason reason) override {
    Check();
    initFailure = reason;
  }
  PurchaseProcessingResult ProcessPurchase(const Product& product) override {
    Check();
    processed.push_back(product);
    return answer;
  }
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
    Check();
    // The id alone is kept, which lets a test compare the whole entry with a pair.
    failed.push_back({product.definition.id, reason});
  }

 private:
  // The flag is sticky: one call from a wrong thread keeps it true, whatever follows.
  void Check() { bOffMainThread |= std::this_thread::get_id() != mainThread; }
};

// The folder and the engine last for the whole test while services come and go, which is what lets
// a test act out several runs of the game.
class DesktopPurchaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Captured so that a test can look for a logged line, such as the signing failure.
    engine.log().StartCapture();
    engine.settings().Set("dataDir", dir.path().string());
    engine.resources().textFolder = BERRIMAX_RESOURCES_DIR;
  }

  // A run of the game: a fresh service, started and answered.
  std::unique_ptr<platform::DesktopPurchaseService> Start(RecordingListener& listener,
                                                          std::vector<std::string> ids = {kCoin, kRemoveAds}) {
    auto service = std::make_unique<platform::DesktopPurchaseService>();
    std::vector<platform::ProductDefinition> products;
    for (auto& id : ids) {
      const bool owned = id == kRemoveAds;  // as the game registers it
      products.push_back({id, owned ? platform::ProductType::NonConsumable : platform::ProductType::Consumable});
    }
    service->Initialize(products, &listener);
    // The service must not answer from inside Initialize; the two frames below give it time to do
    // so.
    EXPECT_EQ(listener.controller, nullptr) << "answered on a later frame";
    engine.Step();
    engine.Step();
    return service;
  }

  // Returns false when the button is missing or refuses the click, so a test can assert on it. The
  // frames after the click carry the result to the listener.
  bool Press(const char* name) {
    engine::GameObject* object = engine.scene().Find(name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button || !button->Click()) return false;
    engine.Step();
    engine.Step();
    return true;
  }

  nlohmann::json Ledger() {
    std::ifstream in(dir.path() / platform::DesktopPurchaseService::kLedgerPath);
    // With exceptions off, a missing or broken file gives a discarded value instead of throwing
    // from the parse.
    return nlohmann::json::parse(in, nullptr, false);
  }

  // Declared before the engine and so destroyed after it: the folder is still there while the
  // engine shuts down.
  ScratchDir dir;
  engine::Engine engine;
};

TEST_F(DesktopPurchaseTest, ProductsArePricedFromTheListAndUnlistedOnesCannotBeBought) {
  RecordingListener listener;
  auto service = Start(listener, {kCoin, "not.listed"});
  ASSERT_NE(listener.controller, nullptr);
  const Product* coin = listener.controller->WithID(kCoin);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->localizedPriceString, "$0.99");
  EXPECT_TRUE(coin->availableToPurchase);
  // A product that was registered but has no price stays known to the controller, marked as
  // unavailable; an id that was never registered gives null.
  EXPECT_FALSE(listener.controller->WithID("not.listed")->availableToPurchase);
  EXPECT_EQ(listener.controller->WithID("unregistered"), nullptr);

  listener.controller->InitiatePurchase("not.listed");
  engine.Step();
  // The refusal comes through the listener a frame later, not as a result of InitiatePurchase.
  ASSERT_EQ(listener.failed.size(), 1u);
  EXPECT_EQ(listener.failed[0].second, PurchaseFailureReason::ProductUnavailable);
  EXPECT_FALSE(listener.bOffMainThread);
}

TEST_F(DesktopPurchaseTest, BuyOnTheSheetGivesAnOrderRecordSignedByTheStore) {
  RecordingListener listener;
  auto service = Start(listener);
  listener.controller->InitiatePurchase(kCoin);
  engine.Step();
  auto sheets = engine.scene().FindObjectsOfType<platform::PaymentSheet>();
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0]->price, "$0.99");
  EXPECT_EQ(sheets[0]->productTitle, "5,000 Coins");
  EXPECT_TRUE(platform::PlatformOverlay::AnyShown());
  EXPECT_EQ(engine.clock().timeScale, 0.0f);  // the game waits behind the sheet

  ASSERT_TRUE(Press("PaymentBuyButton"));
  ASSERT_EQ(listener.processed.size(), 1u);
  const Product& bought = listener.processed[0];
  EXPECT_TRUE(bought.hasReceipt());
  EXPECT_FALSE(listener.bOffMainThread);
  EXPECT_EQ(engine.clock().timeScale, 1.0f);

  const auto order = VerifiedOrder(bought.receipt);
  ASSERT_TRUE(order) << "the store's signature does not verify";
  EXPECT_EQ((*order)["productId"], kCoin);
  EXPECT_EQ((*order)["packageName"], "com.vantrel.berrimax");
  EXPECT_EQ((*order)["orderId"], bought.transactionID);
  // rfind with start 0 can match only at the beginning, so this tests for the prefix.
  EXPECT_EQ(bought.transactionID.rfind("GPA.", 0), 0u);
  EXPECT_TRUE((*order)["purchaseTime"].is_number_integer());
  EXPECT_FALSE((*order)["purchaseToken"].get<std::string>().empty());
  // The field has to be absent, not merely empty, when no buyer was named.
  EXPECT_FALSE(order->contains("obfuscatedAccountId"));  // bought without naming the buyer
}

// The buyer's obfuscated account id is signed into the receipt with the order.
TEST_F(DesktopPurchaseTest, TheBuyerGivenWithThePurchaseIsSignedIntoTheReceipt) {
  RecordingListener listener;
  auto service = Start(listener);
  const std::string buyer = platform::ObfuscatedBuyerId("2026-12-24T21:05:00.123456Z-1a2b3c4d");
  ASSERT_EQ(buyer.size(), 64u);
  listener.controller->InitiatePurchase(kCoin, buyer);
  engine.Step();
  ASSERT_TRUE(Press("PaymentBuyButton"));
  ASSERT_EQ(listener.processed.size(), 1u);
  const auto order = VerifiedOrder(listener.processed[0].receipt);
  ASSERT_TRUE(order);
  EXPECT_EQ((*order)["obfuscatedAccountId"], buyer);
}

// As the real store answers "item already owned": no second sheet, no second order.
TEST_F(DesktopPurchaseTest, AnOwnedNonConsumableIsNotSoldAgainAlsoAfterARestart) {
  {
    // The inner block is the first run of the game: at its end the service and then the listener
    // are destroyed, and the ledger file stays behind.
    RecordingListener listener;
    auto service = Start(listener);
    listener.controller->InitiatePurchase(kRemoveAds);
    engine.Step();
    ASSERT_TRUE(Press("PaymentBuyButton"));
  }
  RecordingListener restarted;
  auto service = Start(restarted);
  restarted.controller->InitiatePurchase(kRemoveAds);
  engine.Step();
  // The refusal comes before any sheet, so the player is not asked to pay for something already
  // owned.
  EXPECT_TRUE(engine.scene().FindObjectsOfType<platform::PaymentSheet>().empty());
  ASSERT_EQ(restarted.failed.size(), 1u);
  EXPECT_EQ(restarted.failed[0], std::make_pair(std::string(kRemoveAds), PurchaseFailureReason::DuplicateTransaction));
  EXPECT_TRUE(restarted.processed.empty());
}

TEST_F(DesktopPurchaseTest, CancelFailsWithUserCancelledAndKeepsNothing) {
  RecordingListener listener;
  auto service = Start(listener);
  listener.controller->InitiatePurchase(kCoin);
  engine.Step();
  ASSERT_TRUE(Press("PaymentCancelButton"));
  ASSERT_EQ(listener.failed.size(), 1u);
  EXPECT_EQ(listener.failed[0], std::make_pair(std::string(kCoin), PurchaseFailureReason::UserCancelled));
  EXPECT_TRUE(listener.processed.empty());
  // A cancelled purchase must leave no receipt on the product either, or the game could take it as
  // bought.
  EXPECT_FALSE(listener.controller->WithID(kCoin)->hasReceipt());
}

TEST_F(DesktopPurchaseTest, ReceiptsAreKeptOwnerOnlySoOwnershipSurvivesARestart) {
  {
    RecordingListener listener;
    auto service = Start(listener);
    listener.controller->InitiatePurchase(kRemoveAds);
    engine.Step();
    ASSERT_TRUE(Press("PaymentBuyButton"));
  }
  struct stat info {};
  ASSERT_EQ(::stat((dir.path() / platform::DesktopPurchaseService::kLedgerPath).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The listener answered Complete, which empties the pending list. Ownership is kept apart from
  // that list, as the restart below shows.
  EXPECT_TRUE(Ledger()["pending"].empty());  // completed: consumed

  RecordingListener restarted;
  auto service = Start(restarted);
  // The receipt is back on the product without a call to ProcessPurchase, so a completed purchase
  // is not rewarded twice.
  EXPECT_TRUE(restarted.controller->WithID(kRemoveAds)->hasReceipt());
  EXPECT_FALSE(restarted.controller->WithID(kCoin)->hasReceipt());
  EXPECT_TRUE(restarted.processed.empty());
}

TEST_F(DesktopPurchaseTest, APendingPurchaseIsHandedAgainAtTheNextStartUntilConsumed) {
  std::string receipt;
  {
    RecordingListener listener;
    // Pending tells the store that the purchase has not been dealt with yet, so it must stay in
    // the ledger after this run ends.
    listener.answer = PurchaseProcessingResult::Pending;
    auto service = Start(listener);
    listener.controller->InitiatePurchase(kCoin);
    engine.Step();
    ASSERT_TRUE(Press("PaymentBuyButton"));
    ASSERT_EQ(listener.processed.size(), 1u);
    receipt = listener.processed[0].receipt;
  }
  EXPECT_EQ(Ledger()["pending"].size(), 1u);
  {
    RecordingListener again;
    // Pending once more, so that the confirmation below, and not the answer, is what takes the
    // purchase off the list.
    again.answer = PurchaseProcessingResult::Pending;
    auto service = Start(again);
    // Nothing was bought in this run: the purchase arrived during Start.
    ASSERT_EQ(again.processed.size(), 1u);
    EXPECT_EQ(again.processed[0].receipt, receipt);  // the same purchase, not a new one
    again.controller->ConfirmPendingPurchase(again.processed[0]);
  }
  EXPECT_TRUE(Ledger()["pending"].empty());
  RecordingListener third;
  auto service = Start(third);
  // Once confirmed, the purchase is not handed over at a third start.
  EXPECT_TRUE(third.processed.empty());
}

TEST_F(DesktopPurchaseTest, ASettingMakesTheStartFailWithTheNamedReason) {
  engine.settings().Set("store.failInitialization", "AppNotKnown");
  RecordingListener listener;
  auto service = Start(listener);
  EXPECT_EQ(listener.controller, nullptr);
  // An optional without a value is unequal to any reason, so this also fails if no callback came.
  EXPECT_EQ(listener.initFailure, platform::InitializationFailureReason::AppNotKnown);
}

TEST_F(DesktopPurchaseTest, AnUnreadableSigningKeyFailsThePurchaseInsteadOfFakingAReceipt) {
  // The store still starts and shows its sheet; the missing key matters when Buy needs a
  // signature.
  engine.settings().Set("store.privateKeyFile", (dir.path() / "missing.pem").string());
  RecordingListener listener;
  auto service = Start(listener);
  listener.controller->InitiatePurchase(kCoin);
  engine.Step();
  ASSERT_TRUE(Press("PaymentBuyButton"));
  EXPECT_TRUE(listener.processed.empty());
  ASSERT_EQ(listener.failed.size(), 1u);
  // The purchase ends as a failure with no product processed, and the log tells why.
  EXPECT_EQ(listener.failed[0].second, PurchaseFailureReason::Unknown);
  EXPECT_TRUE(engine.log().ContainsText("could not be signed"));
}

}  // namespace
