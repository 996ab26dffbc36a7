#pragma once
// Base of every game test. Each test gets its own engine with
//   - the shipped settings (resources/settings.json), so the preference integrity keys are the
//     game's own,
//   - the "GrayScale" material registered,
//   - a preference store in memory only (never opened on a file),
//   - the log captured (read it with Logged),
//   - the statics that outlive a test reset: GameCenter::serverTimeStamp to 0,
//     VantrelBackEnd::bestScore to -1 and its row key to empty, no account e-mail,
//   - a fake back-end client (`backend`) whose stored-token login succeeds for an account
//     with a nickname, so the game scene's login panel steps aside by itself, and a fake
//     Google sign-in and share sheet. They are let go before the engine.
// Plain singletons (GameProperty, GameCenter) live for the whole test program, but they read
// the current engine afresh on every call, so each test starts from a fresh install.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "account/AccountServices.h"
#include "account/LoginPanel.h"
#include "account/VantrelBackEnd.h"
#include "engine/engine.h"
#include "foundation/GameCenter.h"
#include "foundation/GameProperty.h"
#include "foundation/GameSettings.h"
#include "platform/backend/fake_client.h"
#include "platform/share/fake_share_sheet.h"
#include "platform/signin/fake_google_sign_in.h"
#include "slot/SoundManager.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().StartCapture();
    // Each frame waits for the service threads (the fake back-end's workers), as a headless
    // run does, so the login settles in the frame after Start.
    engine.headless = true;
    std::string error;
    ASSERT_TRUE(LoadGameSettings(engine.settings(), std::nullopt, &error)) << error;
    engine.resources().RegisterMaterial("GrayScale");
    GameCenter::serverTimeStamp = 0;
    VantrelBackEnd::bestScore = -1;
    VantrelBackEnd::SetUserRowIndate("");
    LoginPanel::SetAccountEmail(std::nullopt);
    backend->SetNickname("tester");
    VantrelBackEnd::SetClient(backend);
    AccountServices::SetGoogleSignIn(signIn);
    AccountServices::SetShareSheet(shareSheet);
    // Re-installs the integrity keys from these settings, in case an earlier test made the
    // singleton while its engine had none.
    GameProperty::Instance()->Initialize();
  }

  ~GameTest() override {
    // Their threads answer through this engine: they go first.
    VantrelBackEnd::SetClient(nullptr);
    AccountServices::SetGoogleSignIn(nullptr);
    AccountServices::SetShareSheet(nullptr);
  }

  // --- time ---
  void Step(float seconds = engine::Clock::kFrameSeconds) { engine.Step(seconds); }
  void RunFor(double seconds) { engine.RunFor(seconds); }

  // --- scene ---
  engine::GameObject* MakeObject(std::string name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::Create(std::move(name), parent);
  }
  // A sound manager on its own object, wired to an audio source there, with its six clips
  // named after their fields ("coinGetClip", ...), so a source's history names what played.
  SoundManager* MakeSoundManager() {
    engine::GameObject* object = MakeObject("SoundManager");
    auto* source = object->AddComponent<engine::AudioSource>();
    auto* sound = object->AddComponent<SoundManager>();
    sound->soundAudioSource = source;
    auto clip = [](std::string name) {
      auto c = std::make_shared<engine::AudioClip>();
      c->name = std::move(name);
      c->samples.assign(4410, 0.0f);  // 0.1 s
      return std::shared_ptr<const engine::AudioClip>(c);
    };
    sound->rouletteClip = clip("rouletteClip");
    sound->lineMatchClip = clip("lineMatchClip");
    sound->coinGetClip = clip("coinGetClip");
    sound->winClip = clip("winClip");
    sound->loseClip = clip("loseClip");
    sound->drawClip = clip("drawClip");
    return sound;
  }

  // --- log ---
  bool Logged(std::string_view fragment) { return engine.log().ContainsText(fragment); }

  engine::Engine engine;
  std::shared_ptr<platform::backend::FakeClient> backend =
      std::make_shared<platform::backend::FakeClient>(&engine.dispatcher());
  std::shared_ptr<platform::signin::FakeGoogleSignIn> signIn = std::make_shared<platform::signin::FakeGoogleSignIn>();
  std::shared_ptr<platform::share::FakeShareSheet> shareSheet = std::make_shared<platform::share::FakeShareSheet>();
};
