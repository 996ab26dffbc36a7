#pragma once
// Fixtures of the account tests.
//   BackEndTest: a VantrelBackEnd with the client's queue runner on the fake back-end, which
//     is initialised and signed in as account "acct-1".
//   AccountSceneTest: the whole game scene, built once the test has scripted the fake back-end
//     (Build), with the player's hands of the screens' tests.
// Frames wait for the fake's workers (headless), so Settle() runs every answer to its end.

#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "account/LoginPanel.h"
#include "account/VantrelBackEnd.h"
#include "platform/backend/backend_queue_runner.h"
#include "support/game_test.h"
#include "ui/screens_scene.h"

using platform::backend::Answer;

// A plain "rows" answer with one row: its in-date and wrapped number columns.
inline Answer RowsAnswer(const std::string& inDate, const nlohmann::json& numbers = nlohmann::json::object()) {
  nlohmann::json row = {{"inDate", {{"S", inDate}}}};
  for (const auto& [key, value] : numbers.items()) row[key] = {{"N", value.dump()}};
  return Answer::Success({{"rows", nlohmann::json::array({row})}});
}
inline Answer NoRows() { return Answer::Success({{"rows", nlohmann::json::array()}}); }
inline Answer Inserted(const std::string& inDate) { return Answer::Success({{"inDate", inDate}}); }
inline Answer BadToken() { return Answer::Failure("401", "BadUnauthorizedException", "bad token"); }

class BackEndTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    backend->SetInitialized(true);
    backend->SetAccountInDate("acct-1");
    engine::GameObject* object = MakeObject("VantrelBackEnd");
    backEnd = object->AddComponent<VantrelBackEnd>();
    object->AddComponent<platform::backend::BackendQueueRunner>()->SetClient(backend);
    Step();
  }
  void Settle() {
    for (int i = 0; i < 6; ++i) Step();
  }
  void SignInWithGoogle() { LoginPanel::SetAccountEmail("ann@example.com"); }
  // A fresh fake (no calls, nothing scripted) for the next case of a table.
  void TearDownClient() {
    backend = std::make_shared<platform::backend::FakeClient>(&engine.dispatcher());
    backend->SetInitialized(true);
    VantrelBackEnd::SetClient(backend);
    engine.log().StopCapture();
    engine.log().StartCapture();
  }

  VantrelBackEnd* backEnd = nullptr;
};

// The screens' fixture builds at SetUp; this one waits until the test scripted the back-end.
class AccountSceneTest : public ScreensTest {
 protected:
  void SetUp() override { GameSceneTest::SetUp(); }
  void Build() {
    ASSERT_TRUE(BackButtonController::Instance()->backStack.empty());
    engine.application().launchLinks = false;
    InappReviewManager::SetReviewService(review);
    scene = BuildGameScene(engine);
    hub = scene.uiController;
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 6; ++i) Step();
  }
  // "name=value" of the event's first text parameter; "" when the event was not sent.
  std::string EventParameter(const std::string& event) const {
    for (const auto& e : analytics->events)
      if (e.name == event && !e.parameters.empty())
        if (const auto* text = std::get_if<std::string>(&e.parameters.front().value))
          return e.parameters.front().name + "=" + *text;
    return "";
  }
  std::vector<std::string> LoginEvents() const {
    std::vector<std::string> login;
    for (const std::string& e : analytics->EventNames())
      if (e.rfind("LOGIN_", 0) == 0) login.push_back(e);
    return login;
  }
};
