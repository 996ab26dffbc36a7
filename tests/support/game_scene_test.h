#pragma once
// What every test of the whole game scene starts from: the process-wide flags at their
// launch values, analytics recorded by a fake service that is usable from the first frame, and
// fake review, purchase and ad services: the desktop ones put their dialog, payment sheet or
// video over the game and pause it, which a test of something else would have to answer (the
// fake store stays unready and the fake ads unloaded until a test says otherwise).

#include <memory>

#include "analytics/GACenter.h"
#include "analytics/InappReviewManager.h"
#include "platform/ads/fake_ads_service.h"
#include "platform/analytics/fake_analytics.h"
#include "platform/purchase/fake_purchase_service.h"
#include "platform/review/fake_review.h"
#include "slot/SlotMachine.h"
#include "store/AdmobManager.h"
#include "store/VantrelPurchaser.h"
#include "support/game_test.h"
#include "ui/MainPanel.h"
#include "ui/VipMainPanel.h"

class GameSceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ResetGameStatics();
    ga->SetService(analytics);
    ga->passDependency = true;
    ga->bSendStartSessionLog = true;
    InappReviewManager::SetReviewService(quietReview);
    VantrelPurchaser::SetPurchaseService(quietStore);
    quietAds->bOffersBanner = false;  // the screens measured as they are without the banner's strip
    AdmobManager::SetAdsService(quietAds);
  }
  void TearDown() override {
    InappReviewManager::SetReviewService(nullptr);
    VantrelPurchaser::SetPurchaseService(nullptr);
    AdmobManager::SetAdsService(nullptr);
    ga->SetService(nullptr);
    ga->passDependency = false;
    ResetGameStatics();
  }
  // Statics live for the whole test program; a previous test may have left them set.
  static void ResetGameStatics() {
    SlotMachine::bAuto = false;
    MainPanel::bClickHod = false;
    VipMainPanel::vipBetting = 1;
    VipMainPanel::vipvipBetting = 1;
  }

  Vantrel::GACenter* ga = Vantrel::GACenter::Instance();
  std::shared_ptr<platform::FakeAnalytics> analytics = std::make_shared<platform::FakeAnalytics>();
  std::shared_ptr<platform::FakeReviewService> quietReview = std::make_shared<platform::FakeReviewService>();
  std::shared_ptr<platform::FakePurchaseService> quietStore = std::make_shared<platform::FakePurchaseService>();
  std::shared_ptr<platform::FakeAdsService> quietAds = std::make_shared<platform::FakeAdsService>();
};
