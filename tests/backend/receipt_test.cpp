// The receipt route: the validator's verdict, and each order accepted once.
#include "backend/backend_fixture.h"
#include "backend/storage/sqlite_storage.h"

namespace backend_test {
namespace {

// Takes "orderId|productId" as a genuine receipt; anything else is refused.
class FakeValidator : public backend::ReceiptValidator {
 public:
  backend::Result<backend::ValidatedReceipt> Validate(const backend::ReceiptClaim& claim) override {
    size_t bar = claim.receipt.find('|');
    if (bar == std::string::npos) return backend::InvalidReceipt("The receipt is not signed by the store.");
    return backend::ValidatedReceipt{claim.receipt.substr(0, bar), claim.receipt.substr(bar + 1)};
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

TEST_P(Receipts, AnOrderIsCreditedOnce) {
  service_.reset();
  service_ = OpenService(TestConfig(), std::make_unique<FakeValidator>());
  ASSERT_TRUE(service_);
  Player ann = NewGuest(), bo = NewGuest();
  nlohmann::json claim = {
      {"receipt", "GPA.1|coin_pack_1"}, {"description", "receiptDescription"}, {"subscription", false}};
  Answer first = Send("POST", "/v1/receipts/google", claim, ann.access);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["orderId"], "GPA.1");
  EXPECT_EQ(first.body["productId"], "coin_pack_1");
  for (const Player& who : {ann, bo}) {
    Answer replay = Send("POST", "/v1/receipts/google", claim, who.access);
    EXPECT_EQ(replay.status, 409);
    EXPECT_EQ(replay.ErrorCode(), "ReceiptAlreadyUsed");
  }
  Answer forged = Send("POST", "/v1/receipts/google", {{"receipt", "forged"}}, ann.access);
  EXPECT_EQ(forged.status, 400);
  EXPECT_EQ(forged.ErrorCode(), "InvalidReceipt");
  EXPECT_EQ(Send("POST", "/v1/receipts/google", {{"receipt", "GPA.2|x"}, {"subscription", "no"}}, ann.access).status,
            400);
}

BACKEND_ON_EVERY_STORAGE(Receipts);

}  // namespace
}  // namespace backend_test
