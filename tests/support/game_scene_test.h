#pragma once
// What every test of the whole game scene starts from: the process-wide flags at their
// launch values, analytics recorded by a fake service that is usable from the first frame, and
// a fake review service: the desktop one puts its rating dialog over the game and pauses it,
// which a test of something else would have to answer.

#include <memory>

#include "analytics/GACenter.h"
#include "analytics/InappReviewManager.h"
#include "platform/analytics/fake_analytics.h"
#include "platform/review/fake_review.h"
#include "slot/SlotMachine.h"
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
  }
  void TearDown() override {
    InappReviewManager::SetReviewService(nullptr);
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
};
