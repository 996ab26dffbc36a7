// The purchaser: registration, buying, the back-end's verdict and what it credits, the
// pending answer when no verdict could be had, and the service's failures.

#include "platform/purchase/buyer_id.h"
#include "shop_scene.h"
#include "store/VantrelPurchaser.h"
#include "ui/InformPanel.h"

namespace {

using Verdict = ReceiptValidator::Verdict;
using platform::PurchaseProcessingResult;

// Adds nothing to the fixture. Each test starts with the products registered but the store not yet
// ready, so it calls store->Ready() or FailToStart() itself.
class PurchaserTest : public ShopSceneTest {};

TEST_F(PurchaserTest, RegistersTheCatalogInOrderWithRemoveAdsAsTheOneNonConsumable) {
  const auto& catalog = IapInfoParser::Instance()->catalogOrder;
  // Stops the test on a size mismatch, since the loop indexes both lists with the same `i`.
  ASSERT_EQ(store->registered.size(), catalog.size());
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    EXPECT_EQ(store->registered[i].id, catalog[i]->identifier);
    const bool owned = catalog[i]->category == IapInfo::CATEGORY::REMOVE_ADS;
    EXPECT_EQ(store->registered[i].type,
              owned ? platform::ProductType::NonConsumable : platform::ProductType::Consumable);
  }
  EXPECT_TRUE(Logged("In-App Purchasing  try initialize"));
  // Registering is not enough: the purchaser counts as initialized only after the store has
  // reported back.
  EXPECT_FALSE(purchaser().IsInitialized());
}

TEST_F(PurchaserTest, BeforeTheStoreIsReadyPricesAreEmptyAndBuyingIsRefused) {
  EXPECT_EQ(purchaser().LocalizedPriceByUniversialType(IapInfo::CATEGORY::COIN1), "");
  EXPECT_FALSE(purchaser().IsPurchased(IapInfo::CATEGORY::REMOVE_ADS));
  purchaser().Buy(IapInfo::CATEGORY::COIN1);
  EXPECT_EQ(Toast(), "Fail to iap initialize. Please try later...");
  EXPECT_EQ(EventText("IAP_buy_fail", "error"), "client_ban");
  // The refusal comes before the store is involved, so no purchase may have been started there.
  EXPECT_TRUE(store->purchasesStarted.empty());
}

TEST_F(PurchaserTest, ReadyStoreLogsPassAndGivesPrices) {
  store->Ready();
  EXPECT_TRUE(Logged("In-App Purchasing successfully initialized"));
  EXPECT_EQ(CountEvent("IAP_init_pass"), 1);
  EXPECT_EQ(purchaser().LocalizedPriceByUniversialType(IapInfo::CATEGORY::COIN1), "$0.99");
  // An unknown category gives the same empty string as a store that is not ready; the price alone
  // does not tell the two apart.
  EXPECT_EQ(purchaser().LocalizedPriceByUniversialType("no.such.product"), "");
}

TEST_F(PurchaserTest, FailedStartLogsTheReasonAndEveryBuyIsRefused) {
  store->FailToStart(platform::InitializationFailureReason::AppNotKnown);
  EXPECT_TRUE(Logged("In-App Purchasing initialize failed: AppNotKnown"));
  EXPECT_EQ(EventText("IAP_init_fail", "error"), "AppNotKnown");
  // A failed start leaves the purchaser refusing with the same toast as one whose store has not
  // answered yet.
  purchaser().Buy(IapInfo::CATEGORY::COIN2);
  EXPECT_EQ(Toast(), "Fail to iap initialize. Please try later...");
}

// Where the build says why the store is closed (the browser sells no packs), a pack says that.
TEST_F(PurchaserTest, AClosedStoreSaysTheNoticeTheBuildGives) {
  // Set after the scene has started, so the purchaser has to look the notice up later than its own
  // start-up.
  engine.settings().Set("store.unavailableNotice", "Packs are not sold in the browser.");
  store->FailToStart(platform::InitializationFailureReason::PurchasingUnavailable);
  purchaser().Buy(IapInfo::CATEGORY::COIN2);
  EXPECT_EQ(Toast(), "Packs are not sold in the browser.");
  EXPECT_TRUE(store->purchasesStarted.empty());
}

TEST_F(PurchaserTest, ValidCoinPurchaseCreditsAtOnceAndToastsOneFrameLater) {
  // Has to come before Buy(), which gives the store a buyer id derived from this account value.
  backend->SetAccountInDate("2026-12-24T21:05:00.123456Z-1a2b3c4d");
  store->Ready();
  purchaser().Buy(IapInfo::CATEGORY::COIN2);
  EXPECT_TRUE(Shown("Canvas/InformPanel"));
  EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "Preparing....");
  EXPECT_EQ(EventText("IAP_buy_try", "code"), kCoin2);
  ASSERT_EQ(store->purchasesStarted, std::vector<std::string>{kCoin2});
  // The store records the buyer so that the back-end credits the receipt to this account only.
  EXPECT_EQ(store->buyersGiven, std::vector<std::string>{platform::ObfuscatedBuyerId(backend->AccountInDate())});
  // The comparison above would also hold if both ids were empty; this rules that out.
  EXPECT_FALSE(store->buyersGiven[0].empty());

  // The credit happens inside Pay(): 1000 at the start plus 50000 gives 51000 before any frame has
  // passed. The toast, the success event and the hiding of the panel wait for the next Step().
  EXPECT_EQ(store->Pay(kCoin2), PurchaseProcessingResult::Complete);
  EXPECT_EQ(property->GetCoin(), 1000 + 50000);
  EXPECT_EQ(CountEvent("IAP_buy_success"), 0);  // one frame later
  Step();
  EXPECT_EQ(Toast(), "You received 50000coins.");
  EXPECT_EQ(EventText("IAP_buy_success", "identifier"), kCoin2);
  EXPECT_FALSE(Shown("Canvas/InformPanel"));
  EXPECT_TRUE(Logged("excute PostActiconDicExcute"));
}

TEST_F(PurchaserTest, CouponPacksCreditTheirCouponsWithTheirToasts) {
  store->Ready();
  // No Buy() comes first: the purchaser credits what the store reports, so a purchase with no
  // click behind it counts too.
  store->Pay("com.vantrel.berrimax.vip2");
  Step();
  EXPECT_EQ(property->GetVipCoupon(), 30);
  EXPECT_EQ(Toast(), "You received 30vip tickets.");
  store->Pay("com.vantrel.berrimax.vvip1");
  Step();
  EXPECT_EQ(property->GetVVipCoupon(), 3);
  EXPECT_EQ(Toast(), "You received 3vvip tickets.");
}

TEST_F(PurchaserTest, RemoveAdsCreditsNothingShowsNoToastButCountsAsSuccess) {
  store->Ready();
  const int coins = property->GetCoin();
  store->Pay(kRemoveAds);
  // The toast of a coin pack appears in this frame, so its absence means something only after the
  // step.
  Step();
  EXPECT_EQ(property->GetCoin(), coins);
  EXPECT_FALSE(ToastShown());
  EXPECT_EQ(EventText("IAP_buy_success", "identifier"), kRemoveAds);
  EXPECT_TRUE(purchaser().IsPurchased(IapInfo::CATEGORY::REMOVE_ADS));
}

TEST_F(PurchaserTest, CreditsSaturateAtThe32BitLimit) {
  store->Ready();
  // Leaves room for ten coins only, so the pack goes past the limit; the balance must stop at
  // 2147483647 and not wrap round to a negative number.
  property->SetCoin(2147483647 - 10, false);
  store->Pay("com.vantrel.berrimax.coin3");
  EXPECT_EQ(property->GetCoin(), 2147483647);
}

TEST_F(PurchaserTest, OnlyTheLatestCallbackOfACategoryRunsOnceAfterTheNextValidPurchase) {
  store->Ready();
  int a = 0, b = 0;
  purchaser().Buy(IapInfo::CATEGORY::COIN1, [&] { ++a; });
  // Callbacks are kept one per category, so this one replaces the first and `a` stays 0. The first
  // Pay() and Step() run it and use it up, and the second purchase finds none, which leaves `b` at
  // 1.
  purchaser().Buy(IapInfo::CATEGORY::COIN1, [&] { ++b; });
  store->Pay(kCoin1);
  Step();
  store->Pay(kCoin1);
  Step();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST_F(PurchaserTest, RefusedReceiptCompletesWithNothingCreditedAndSaysSo) {
  store->Ready();
  validator->verdicts = {Verdict::Refused};
  int ran = 0;
  purchaser().Buy(IapInfo::CATEGORY::COIN1, [&] { ++ran; });
  // Complete although nothing is credited: a refusal is final, unlike NotReached, which leaves the
  // purchase pending to be asked about again.
  EXPECT_EQ(store->Pay(kCoin1), PurchaseProcessingResult::Complete);
  Step();
  EXPECT_EQ(property->GetCoin(), 1000);
  EXPECT_FALSE(Shown("Canvas/InformPanel"));
  EXPECT_EQ(Toast(), VantrelPurchaser::kRefusedText);
  EXPECT_EQ(CountEvent("IAP_buy_success"), 0);
  EXPECT_EQ(ran, 0);
  // Only a valid purchase takes the callback out, so it is kept for the next one of this category.
  EXPECT_EQ(purchaser().actionDic.count(IapInfo::CATEGORY::COIN1), 1u);  // still waiting
}

// The same order validated again (its first answer was lost, or the store handed it twice) is
// consumed and credited once; an order credited before that this wallet never held is refused.
TEST_F(PurchaserTest, AnOrderIsCreditedOnceHoweverOftenItIsValidated) {
  store->Ready();
  const struct {
    const char* what;
    Verdict again;
    bool refusedNotice;
  } cases[] = {
      {"accepted again", Verdict::Valid, false},
      {"credited before", Verdict::AlreadyCredited, false},
  };
  // Each case adds 5000 once, from its first validation: 1000, then 6000, then 11000. The second
  // validation in a case must leave the sum as it is.
  int expected = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    validator->verdicts = {Verdict::Valid};
    EXPECT_EQ(store->Pay(kCoin1, std::string("receipt-of-") + c.what), PurchaseProcessingResult::Complete);
    expected += 5000;
    // A copy, so that the very same transaction id can be handed in again below.
    const platform::Product paid = *store->product(kCoin1);
    Step();
    validator->verdicts = {c.again};
    // AlreadyCredited is no error for an order that this wallet has on its list: it completes
    // without a second credit.
    EXPECT_EQ(purchaser().ProcessPurchase(paid), PurchaseProcessingResult::Complete);
    Step();
    EXPECT_EQ(property->GetCoin(), expected);
    EXPECT_TRUE(GameProperty::Instance()->IsOrderCredited(paid.transactionID));
  }
  validator->verdicts = {Verdict::AlreadyCredited};
  platform::Product stranger = *store->product(kCoin1);
  // The wallet has no record of this id, so AlreadyCredited now means that the credit went
  // elsewhere: the order is completed, the balance stays at 11000 and the player sees the refusal.
  stranger.transactionID = "order-of-another-player";
  EXPECT_EQ(purchaser().ProcessPurchase(stranger), PurchaseProcessingResult::Complete);
  Step();
  EXPECT_EQ(property->GetCoin(), expected);
  EXPECT_EQ(Toast(), VantrelPurchaser::kRefusedText);
}

// The wallet keeps the latest order ids only, and ids forged into a list that fails its check
// count for nothing.
TEST_F(PurchaserTest, TheWalletKeepsABoundedListOfCreditedOrders) {
  GameProperty* wallet = GameProperty::Instance();
  // Adds five ids more than the list holds, so "o0" to "o4" drop out, "o5" is the oldest one left
  // and the last added is numbered kCreditedOrdersKept + 4.
  for (std::size_t i = 0; i < GameProperty::kCreditedOrdersKept + 5; ++i)
    wallet->AddCreditedOrder("o" + std::to_string(i));
  EXPECT_FALSE(wallet->IsOrderCredited("o4"));
  EXPECT_TRUE(wallet->IsOrderCredited("o5"));
  EXPECT_TRUE(wallet->IsOrderCredited("o" + std::to_string(GameProperty::kCreditedOrdersKept + 4)));
  // Written straight into the prefs, past AddCreditedOrder(), as an edited save would be.
  engine.prefs().SetString(GameProperty::CREDITED_ORDERS, "[\"forged\"]");
  EXPECT_FALSE(wallet->IsOrderCredited("forged"));
}

// While the game runs, a purchase left pending is asked about again, waiting longer each time,
// and once the server answers it is credited with the notice that it came later.
TEST_F(PurchaserTest, APendingPurchaseIsCreditedLaterWhileTheGameRuns) {
  store->Ready();
  validator->verdicts = {Verdict::NotReached, Verdict::NotReached, Verdict::Valid};
  // Pay() asks the first question itself and uses up the first NotReached, so `asked` already
  // holds one receipt when the waiting begins.
  EXPECT_EQ(store->Pay(kCoin1), PurchaseProcessingResult::Pending);
  // The checks sit on both sides of each wait. Time since the purchase runs 4.5 s (one question),
  // 5.5 s (two), 14.5 s (still two) and 16 s (three), which fits questions at about 5 s and 15 s.
  RunFor(4.5);
  EXPECT_EQ(validator->asked.size(), 1u);
  RunFor(1.0);
  EXPECT_EQ(validator->asked.size(), 2u) << "asked again after 5 s";
  RunFor(9.0);
  EXPECT_EQ(validator->asked.size(), 2u);
  RunFor(1.5);
  EXPECT_EQ(validator->asked.size(), 3u) << "then after 10 s";
  Step();
  EXPECT_EQ(property->GetCoin(), 6000);
  // The store was told Pending, so the later credit has to be confirmed to it separately, under
  // the order's id.
  EXPECT_EQ(store->confirmed, std::vector<std::string>{"order-1"});
  EXPECT_EQ(Toast(), std::string(VantrelPurchaser::kCreditedLaterText) + "You received 5000coins.");
  // Much longer than either wait, so a retry still scheduled after the credit would show up as a
  // fourth question or a second credit.
  RunFor(120);
  EXPECT_EQ(validator->asked.size(), 3u) << "nothing more to ask";
  EXPECT_EQ(property->GetCoin(), 6000);
}

TEST_F(PurchaserTest, UnreachableBackEndLeavesThePurchasePendingAndUncredited) {
  store->Ready();
  validator->verdicts = {Verdict::NotReached};
  EXPECT_EQ(store->Pay(kCoin1), PurchaseProcessingResult::Pending);
  Step();
  EXPECT_EQ(property->GetCoin(), 1000);
  EXPECT_EQ(CountEvent("IAP_buy_success"), 0);
  // Matches only this part of the notice, so the rest of its wording is left open.
  EXPECT_NE(Toast().find("Could not reach the game server."), std::string::npos);
}

TEST_F(PurchaserTest, APurchaseBeforeSignInWaitsAndIsCreditedOnceAnAccountIsSignedIn) {
  validator->bSignedIn = false;
  store->Ready();
  EXPECT_EQ(store->Pay(kCoin1), PurchaseProcessingResult::Pending);
  Step();
  EXPECT_EQ(property->GetCoin(), 1000);
  // With no account, CanValidate() is false and the back-end is not even asked; the purchase just
  // stays pending.
  EXPECT_TRUE(validator->asked.empty());

  validator->bSignedIn = true;
  // There is no second Pay(): the purchaser finds the account by itself and takes up the waiting
  // order, with the credit and the confirmation done within two steps.
  Step();
  Step();
  EXPECT_EQ(property->GetCoin(), 6000);
  EXPECT_EQ(store->confirmed, std::vector<std::string>{"order-1"});
  Step();
  EXPECT_EQ(CountEvent("IAP_buy_success"), 1);
}

TEST_F(PurchaserTest, FailedPurchaseHidesTheNoticeAndKeepsItsCallback) {
  store->Ready();
  purchaser().Buy(IapInfo::CATEGORY::COIN1, [] {});
  store->Fail(kCoin1, platform::PurchaseFailureReason::UserCancelled);
  // Checked without a Step(): a failure hides the panel at once, while a success does so a frame
  // later.
  EXPECT_FALSE(Shown("Canvas/InformPanel"));
  EXPECT_EQ(EventText("IAP_buy_fail", "error"), "UserCancelled");
  EXPECT_TRUE(Logged(kCoin1));
  EXPECT_TRUE(Logged("UserCancelled"));
  // The callback outlives the failure, so a later valid purchase of the same category can still
  // run it.
  EXPECT_EQ(purchaser().actionDic.count(IapInfo::CATEGORY::COIN1), 1u);
}

TEST_F(PurchaserTest, OwnershipIsWhatTheStoreReportsAndUnknownProductsAreNotOwned) {
  store->Ready();
  EXPECT_FALSE(purchaser().IsPurchased(kRemoveAds));
  // Changes the store's side only, with no purchase passing through the purchaser, so the new
  // answer shows that ownership is read from the store.
  store->Own(kRemoveAds);
  EXPECT_TRUE(purchaser().IsPurchased(kRemoveAds));
  EXPECT_FALSE(purchaser().IsPurchased("no.such.product"));
}

TEST_F(PurchaserTest, RestoreIsNotSupportedHere) {
  purchaser().RestorePurchases();
  // Initialization is checked first; the message about the platform appears only once the store is
  // ready.
  EXPECT_TRUE(Logged("RestorePurchases FAIL. Not initialized."));
  store->Ready();
  purchaser().RestorePurchases();
  EXPECT_TRUE(Logged("RestorePurchases FAIL. Not supported on this platform. Current = Linux"));
}

TEST_F(PurchaserTest, ASecondPurchaserRemovesItself) {
  auto* second = engine::GameObject::Create("SecondPurchaser")->AddComponent<VantrelPurchaser>();
  Step();
  // `second` is only compared, never dereferenced, because its object is expected to be gone after
  // the step.
  EXPECT_NE(VantrelPurchaser::Instance(), second);
  // The whole game object goes, not just the component, and the purchaser made by the scene stays
  // the instance.
  EXPECT_EQ(engine.scene().Find("SecondPurchaser"), nullptr);
}

}  // namespace
