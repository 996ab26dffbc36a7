// The receipt route: the validator's verdict, each order credited once, to its buyer.
#include "backend/backend_fixture.h"
#include "backend/receipts/account_binding.h"
#include "backend/storage/sqlite_storage.h"

namespace backend_test {
namespace {

// Takes "orderId|productId" or "orderId|productId|buyer's in-date" as a genuine receipt;
// anything else is refused.
class FakeValidator : public backend::ReceiptValidator {
 public:
  backend::Result<backend::ValidatedReceipt> Validate(const backend::ReceiptClaim& claim) override {
    size_t bar = claim.receipt.find('|');
    if (bar == std::string::npos) return backend::InvalidReceipt("The receipt is not signed by the store.");
    size_t second = claim.receipt.find('|', bar + 1);
    std::string product = claim.receipt.substr(bar + 1, second == std::string::npos ? second : second - bar - 1);
    std::string buyer =
        second == std::string::npos ? "" : backend::ObfuscatedAccountId(claim.receipt.substr(second + 1));
    return backend::ValidatedReceipt{claim.receipt.substr(0, bar), product, buyer};
  }
};

class Receipts : public OnEveryStorage {};

// Without the store's key the shipped validator checks nothing and says so (501); the game
// reads any 5xx as "not checked" and keeps the purchase pending instead of losing it
// (receipts_test.cpp checks real receipts).
TEST_P(Receipts, AServerWithoutTheStoreKeyAnswersNotImplemented) {
  Player ann = NewGuest();
  Answer answer = Send("POST", "/v1/receipts/google", {{"receipt", "x"}, {"description", "d"}}, ann.access);
  EXPECT_EQ(answer.status, 501);
  EXPECT_EQ(answer.ErrorCode(), "NotImplemented");
}

// A repeat claim by the holder (its first answer was lost) is the same success marked as a
// repeat; another account's claim of the same order stays refused.
TEST_P(Receipts, AnOrderIsCreditedOnceAndItsHolderMayAskAgain) {
  service_.reset();
  service_ = OpenService(TestConfig(), std::make_unique<FakeValidator>());
  ASSERT_TRUE(service_);
  Player ann = NewGuest(), bo = NewGuest();
  nlohmann::json claim = {
      {"receipt", "GPA.1|coin_pack_1"}, {"description", "receiptDescription"}, {"subscription", false}};
  Answer first = Send("POST", "/v1/receipts/google", claim, ann.access);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body, (nlohmann::json{{"orderId", "GPA.1"}, {"productId", "coin_pack_1"}}));
  for (int again = 0; again < 2; ++again) {
    Answer repeat = Send("POST", "/v1/receipts/google", claim, ann.access);
    ASSERT_EQ(repeat.status, 200) << repeat.body.dump();
    EXPECT_EQ(repeat.body, (nlohmann::json{{"orderId", "GPA.1"}, {"productId", "coin_pack_1"}, {"repeat", true}}));
  }
  Answer stolen = Send("POST", "/v1/receipts/google", claim, bo.access);
  EXPECT_EQ(stolen.status, 409);
  EXPECT_EQ(stolen.ErrorCode(), "ReceiptAlreadyUsed");
  Answer forged = Send("POST", "/v1/receipts/google", {{"receipt", "forged"}}, ann.access);
  EXPECT_EQ(forged.status, 400);
  EXPECT_EQ(forged.ErrorCode(), "InvalidReceipt");
  EXPECT_EQ(Send("POST", "/v1/receipts/google", {{"receipt", "GPA.2|x"}, {"subscription", "no"}}, ann.access).status,
            400);
}

// A receipt that names its buyer is credited to that account only, even before anyone
// claimed it; the buyer's own claim still goes through afterwards.
TEST_P(Receipts, AReceiptBoundToItsBuyerIsRefusedToAnotherAccount) {
  service_.reset();
  service_ = OpenService(TestConfig(), std::make_unique<FakeValidator>());
  ASSERT_TRUE(service_);
  Player ann = NewGuest(), bo = NewGuest();
  nlohmann::json claim = {{"receipt", "GPA.7|coin_pack_1|" + ann.inDate}};
  Answer stolen = Send("POST", "/v1/receipts/google", claim, bo.access);
  EXPECT_EQ(stolen.status, 403);
  EXPECT_EQ(stolen.ErrorCode(), "ReceiptOfAnotherAccount");
  Answer own = Send("POST", "/v1/receipts/google", claim, ann.access);
  EXPECT_EQ(own.status, 200) << own.body.dump();
  EXPECT_FALSE(own.body.contains("repeat"));
}

BACKEND_ON_EVERY_STORAGE(Receipts);

}  // namespace
}  // namespace backend_test
