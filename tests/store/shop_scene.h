/*
 * Builds the full game scene around in-memory fakes that the test keeps hold of, so a test can
 * play the store, the back-end and the player at once. SetUp() loads the catalog, hands the fakes
 * to static setters, builds the scene and steps it once, in that order, because that first step
 * already uses the catalog and the services. A test then acts through `store`, `validator` and
 * clicks on object paths, and reads the outcome from `property`, the labels and the recorded
 * analytics events. TearDown() takes the fakes out of the setters again.
 */
#pragma once
// The whole game scene for the shop's tests, with fakes behind the purchaser (a scripted
// store and a scripted back-end verdict) and the ad controller, the shipped catalog loaded,
// fake analytics, and the stepped clock.

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/scene/game_scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "platform/ads/fake_ads_service.h"
#include "platform/purchase/fake_purchase_service.h"
#include "store/AdmobManager.h"
#include "store/IapInfoParser.h"
#include "store/IapPanel.h"
#include "store/VantrelPurchaser.h"
#include "support/game_scene_test.h"
#include "ui/UIController.h"

// The back-end's verdicts, given in order (the last repeats), and the receipts asked about.
class ScriptedValidator : public ReceiptValidator {
 public:
  // The answer of CanValidate() while `through` is empty; false acts out a player with no account.
  bool bSignedIn = true;
  // Needs at least one entry whenever Validate() is called without `through`, as it reads front().
  std::deque<Verdict> verdicts{Verdict::Valid};
  std::vector<std::string> asked;

  // When set, every question goes to it instead (a real back-end), still recorded.
  std::shared_ptr<ReceiptValidator> through;

  bool CanValidate() const override { return through ? through->CanValidate() : bSignedIn; }
  Verdict Validate(const std::string& receipt) override {
    asked.push_back(receipt);
    if (through) return through->Validate(receipt);
    const Verdict verdict = verdicts.front();
    // The last entry is never popped: {NotReached, Valid} answers NotReached once and Valid from
    // then on.
    if (verdicts.size() > 1) verdicts.pop_front();
    return verdict;
  }
  void ValidateLater(const std::string& receipt, std::function<void(Verdict)> done) override {
    if (!through) return ReceiptValidator::ValidateLater(receipt, std::move(done));
    // The forwarded call does not pass through this class's Validate(), so the receipt is recorded
    // here.
    asked.push_back(receipt);
    through->ValidateLater(receipt, std::move(done));
  }
};

class ShopSceneTest : public GameSceneTest {
 protected:
  static constexpr const char* kCoin1 = "com.vantrel.berrimax.coin1";
  static constexpr const char* kCoin2 = "com.vantrel.berrimax.coin2";
  static constexpr const char* kRemoveAds = "com.vantrel.berrimax.removeads";

  void SetUp() override {
    GameSceneTest::SetUp();
    engine.application().launchLinks = false;
    std::ifstream file(BERRIMAX_RESOURCES_DIR "/iapInfo", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    IapInfoParser::Instance()->Load(text.str());
    // Runs over the catalog loaded just above; kCoin1 then gets a price of its own, so a test can
    // tell it from the others.
    for (const auto& info : IapInfoParser::Instance()->catalogOrder) store->prices[info->identifier] = "$1.99";
    store->prices[kCoin1] = "$0.99";
    VantrelPurchaser::SetPurchaseService(store);
    VantrelPurchaser::SetReceiptValidator(validator);
    AdmobManager::SetAdsService(ads);
    scene = BuildGameScene(engine);
    hub = scene.uiController;
    Step();  // Start: the purchaser registers, the ads load
  }
  void TearDown() override {
    // The setters are static, so without this the fakes would stay installed after the fixture is
    // gone.
    VantrelPurchaser::SetPurchaseService(nullptr);
    VantrelPurchaser::SetReceiptValidator(nullptr);
    AdmobManager::SetAdsService(nullptr);
    GameSceneTest::TearDown();
  }

  VantrelPurchaser& purchaser() { return *VantrelPurchaser::Instance(); }
  AdmobManager& admob() { return *AdmobManager::Instance(); }
  IapPanel& shop() { return *hub->iapPanel; }

  // A missing object fails the test with its path but does not stop it; the helpers below then
  // return a plain false, null or placeholder.
  engine::GameObject* Object(const std::string& path) {
    engine::GameObject* object = engine.scene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  bool Click(const std::string& path) {
    engine::GameObject* object = Object(path);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
  }
  engine::Label* LabelAt(const std::string& path) {
    engine::GameObject* object = Object(path);
    return object ? object->GetComponent<engine::Label>() : nullptr;
  }
  // The placeholder keeps a missing label from passing for an empty one.
  std::string Text(const std::string& path) {
    engine::Label* label = LabelAt(path);
    return label ? label->text : "<no label>";
  }
  bool Shown(const std::string& path) {
    engine::GameObject* object = Object(path);
    return object && object->activeInHierarchy();
  }
  std::string Toast() { return Text("Canvas/InformText/Rise/Text"); }
  bool ToastShown() { return Shown("Canvas/InformText"); }
  int CountEvent(const std::string& name) const {
    int n = 0;
    for (const std::string& e : analytics->EventNames()) n += e == name;
    return n;
  }
  // The text parameter `param` of the last event `name`; "" when none.
  std::string EventText(const std::string& name, const std::string& param) const {
    // Searches from the newest event back; one of that name without `param` as text is passed over
    // for an older one.
    for (auto it = analytics->events.rbegin(); it != analytics->events.rend(); ++it) {
      if (it->name != name) continue;
      for (const auto& p : it->parameters)
        if (p.name == param)
          if (const auto* text = std::get_if<std::string>(&p.value)) return *text;
    }
    return "";
  }
  // Runs what the ad service's thread handed to the main thread.
  void RunHandedWork() { Step(); }

  GameProperty* property = GameProperty::Instance();
  std::shared_ptr<platform::FakePurchaseService> store = std::make_shared<platform::FakePurchaseService>();
  std::shared_ptr<ScriptedValidator> validator = std::make_shared<ScriptedValidator>();
  std::shared_ptr<platform::FakeAdsService> ads = std::make_shared<platform::FakeAdsService>();
  GameScene scene;
  // Null until SetUp() has built the scene; shop() dereferences it.
  UIController* hub = nullptr;
};
