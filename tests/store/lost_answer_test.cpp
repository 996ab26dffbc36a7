// A purchase whose answer is lost on the way back (the server credited the order, the game
// never heard it) is credited exactly once: when the server can be reached again while the
// game runs, and when the store hands it again at the next start. A real berrimax-server
// behind a proxy that drops the answers.

#include <future>

#include "platform/backend/backend_client.h"
#include "platform/backend/http_transport.h"
#include "platform/purchase/store_receipt.h"
#include "platform/scratch_dir.h"
#include "shop_scene.h"
#include "store/BackendReceiptValidator.h"
#include "support/answer_dropping_proxy.h"
#include "support/server_process.h"

namespace {

using platform::PurchaseProcessingResult;
using platform::backend::Answer;

const std::filesystem::path kStoreKey =
    std::filesystem::path(BERRIMAX_TEST_DIR) / ".." / "resources" / "dev-keys" / "store-dev-private.pem";

class LostAnswerTest : public ShopSceneTest {
 protected:
  void SetUp() override {
    ShopSceneTest::SetUp();
    ASSERT_TRUE(server.Running()) << server.Output();
    ASSERT_TRUE(proxy.Listening());
    client = std::make_shared<platform::backend::BackendClient>(
        std::make_unique<platform::backend::HttpTransport>(proxy.Url(), 5.0),
        platform::backend::ClientFiles(dir.path() / "backend"), &engine.dispatcher(), &engine.log());
    std::promise<Answer> opened;
    client->Initialize([&](Answer a) { opened.set_value(a); });
    ASSERT_TRUE(opened.get_future().get().IsSuccess());
    ASSERT_TRUE(client->GuestLogin("note").IsSuccess());
    validator->through = std::make_shared<BackendReceiptValidator>([c = client.get()] { return c; });
    store->Ready();
  }
  void TearDown() override {
    client->WaitForWork();
    Step();
    validator->through.reset();
    client.reset();
    ShopSceneTest::TearDown();
  }

  // A receipt signed by the store for a new order of `productId`.
  static std::string NewReceipt(const std::string& productId, std::string* orderId = nullptr) {
    const platform::StoreOrder order = platform::NewStoreOrder("com.vantrel.berrimax", productId);
    if (orderId) *orderId = order.orderId;
    std::string error;
    auto receipt = platform::SignStoreReceipt(order, kStoreKey, &error);
    EXPECT_TRUE(receipt) << error;
    return receipt.value_or("");
  }
  // Shows first that the server answers a repeat claim by its buyer as the same success (what
  // makes asking again safe), then buys kCoin1 with the proxy dropping the server's answers.
  void PayWithTheAnswerDropped() {
    const std::string probe = NewReceipt(kCoin2);
    ASSERT_TRUE(client->ValidateGoogleReceipt(probe, "d", false).IsSuccess());
    ASSERT_TRUE(client->ValidateGoogleReceipt(probe, "d", false).IsSuccess())
        << "the server answers a repeat claim by its buyer as the same success";
    proxy.dropAnswers = true;
    EXPECT_EQ(store->Pay(kCoin1, NewReceipt(kCoin1)), PurchaseProcessingResult::Pending);
  }

  // A few frames, each after the back-end's answers are in.
  void Settle() {
    for (int frame = 0; frame < 3; ++frame) {
      client->WaitForWork();
      Step();
    }
  }

  ScratchDir dir;
  test_support::ServerProcess server;
  test_support::AnswerDroppingProxy proxy{server.Port()};
  std::shared_ptr<platform::backend::BackendClient> client;
};

TEST_F(LostAnswerTest, APurchaseWhoseAnswerIsDroppedIsCreditedOnceWhenTheServerIsReachedAgain) {
  ASSERT_NO_FATAL_FAILURE(PayWithTheAnswerDropped());
  EXPECT_EQ(proxy.droppedAnswers.load(), 1) << "the server credited the order; its answer was lost";
  EXPECT_EQ(property->GetCoin(), 1000);
  RunFor(6);  // asked again, still unreachable
  Settle();
  EXPECT_EQ(property->GetCoin(), 1000);
  EXPECT_GE(proxy.droppedAnswers.load(), 2);

  proxy.dropAnswers = false;
  RunFor(11);
  Settle();
  EXPECT_EQ(property->GetCoin(), 6000);
  EXPECT_EQ(store->confirmed.size(), 1u);
  EXPECT_EQ(Toast(), std::string(VantrelPurchaser::kCreditedLaterText) + "You received 5000coins.");

  RunFor(70);
  Settle();
  EXPECT_EQ(property->GetCoin(), 6000) << "credited once";
}

TEST_F(LostAnswerTest, APurchaseWhoseAnswerIsDroppedIsCreditedOnceAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(PayWithTheAnswerDropped());
  const platform::Product kept = *store->product(kCoin1);
  EXPECT_EQ(property->GetCoin(), 1000);

  // The next start: the store hands the purchase it kept again, the server can be reached.
  proxy.dropAnswers = false;
  EXPECT_EQ(purchaser().ProcessPurchase(kept), PurchaseProcessingResult::Complete);
  EXPECT_EQ(property->GetCoin(), 6000);
  // And once more, as a store that handed it twice would.
  EXPECT_EQ(purchaser().ProcessPurchase(kept), PurchaseProcessingResult::Complete);
  RunFor(70);
  Settle();
  EXPECT_EQ(property->GetCoin(), 6000) << "credited once";
}

}  // namespace
