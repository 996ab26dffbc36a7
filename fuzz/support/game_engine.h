#pragma once
// An engine set up as the game starts one for a headless run, for harnesses that build the
// real game scene: the shipped settings (and a user file over them, when given), the
// "GrayScale" material, a preference store in memory only, the log captured, links only
// recorded, and the process-wide flags and singletons back at their launch values. Each
// input gets a fresh one, so one input never sees what the one before left behind.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "account/AccountServices.h"
#include "account/LoginPanel.h"
#include "account/VantrelBackEnd.h"
#include "analytics/GACenter.h"
#include "engine/engine.h"
#include "foundation/GameCenter.h"
#include "foundation/GameProperty.h"
#include "foundation/GameSettings.h"
#include "platform/analytics/fake_analytics.h"
#include "platform/backend/fake_client.h"
#include "platform/share/fake_share_sheet.h"
#include "platform/signin/fake_google_sign_in.h"
#include "slot/SlotMachine.h"
#include "ui/MainPanel.h"
#include "ui/VipMainPanel.h"

namespace fuzz {

class GameEngine {
 public:
  // False (with `error` set) when the settings are refused, as the game refuses them at start.
  bool Start(const std::optional<std::filesystem::path>& userSettings, std::string* error) {
    engine.log().StartCapture();
    engine.headless = true;
    engine.application().launchLinks = false;
    SlotMachine::bAuto = false;
    MainPanel::bClickHod = false;
    VipMainPanel::vipBetting = 1;
    VipMainPanel::vipvipBetting = 1;
    GameCenter::serverTimeStamp = 0;
    VantrelBackEnd::bestScore = -1;
    VantrelBackEnd::SetUserRowIndate("");
    LoginPanel::SetAccountEmail(std::nullopt);
    // The services are fakes of this engine: a back-end whose stored-token login succeeds for
    // an account with a nickname, so the login screen steps aside by itself.
    backend->SetNickname("monkey");
    VantrelBackEnd::SetClient(backend);
    AccountServices::SetGoogleSignIn(signIn);
    AccountServices::SetShareSheet(shareSheet);
    ga->SetService(analytics);
    ga->passDependency = true;
    ga->bSendStartSessionLog = true;
    if (!LoadGameSettings(engine.settings(), engine.log(), userSettings, error)) return false;
    engine.resources().RegisterMaterial("GrayScale");
    GameProperty::Instance()->Initialize();
    return true;
  }
  ~GameEngine() {
    // Their threads answer through this engine: they go first.
    VantrelBackEnd::SetClient(nullptr);
    AccountServices::SetGoogleSignIn(nullptr);
    AccountServices::SetShareSheet(nullptr);
    ga->SetService(nullptr);
    ga->passDependency = false;
  }

  engine::Engine engine;

 private:
  Vantrel::GACenter* ga = Vantrel::GACenter::Instance();
  std::shared_ptr<platform::FakeAnalytics> analytics = std::make_shared<platform::FakeAnalytics>();

 public:
  std::shared_ptr<platform::backend::FakeClient> backend =
      std::make_shared<platform::backend::FakeClient>(&engine.dispatcher());
  std::shared_ptr<platform::signin::FakeGoogleSignIn> signIn = std::make_shared<platform::signin::FakeGoogleSignIn>();
  std::shared_ptr<platform::share::FakeShareSheet> shareSheet = std::make_shared<platform::share::FakeShareSheet>();
};

}  // namespace fuzz
