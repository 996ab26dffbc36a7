#include "ui/UIController.h"

#include <nlohmann/json.hpp>

#include "account/ExitPanel.h"
#include "account/LoginPanel.h"
#include "analytics/GACenter.h"
#include "analytics/InappReviewManager.h"
#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "foundation/GameProperty.h"
#include "store/IapPanel.h"
#include "ui/AlertView.h"
#include "ui/BackButtonController.h"
#include "ui/InformPanel.h"
#include "ui/InformText.h"
#include "ui/VipMainPanel.h"

namespace {

engine::Weak<UIController> instance;

using Vantrel::GACenter;

// The store links are settings; these defaults are the game's own listing.
const char* const kStoreAppKey = "links.storeApp";
const char* const kStoreAppDefault = "market://details?id=com.vantrel.berrimax";
const char* const kStoreWebKey = "links.storeWeb";
const char* const kStoreWebDefault = "https://play.google.com/store/apps/details?id=com.vantrel.berrimax";

constexpr float kPreparingSeconds = 1.5f;

std::string Setting(const char* key, const char* fallback) {
  return engine::Current().settings().Get<std::string>(key, fallback);
}

}  // namespace

UIController* UIController::Instance() { return instance.get(); }

void UIController::Awake() {
  instance = this;
  if (loginPanel) loginPanel->gameObject().SetActive(true);
}

void UIController::Update() {
  BackButtonController::Instance()->Tick();
  NoticeSaveFailure();
}

// The engine saves at the end of a frame and retries on every later one; the player hears of
// it once, on the next frame, by the toast.
void UIController::NoticeSaveFailure() {
  const std::string& failure = engine::Current().prefs().saveFailure();
  if (failure.empty()) {
    bToldSaveFailure = false;
    return;
  }
  if (bToldSaveFailure) return;
  bToldSaveFailure = true;
  ShowInformText("Could not save your progress: " + failure);
}

void UIController::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

// --- notices ---

void UIController::ShowInformText(const std::string& text) {
  if (informText) informText->ShowText(text);
}

void UIController::ShowInformPanel(const std::string& text, float duration) {
  if (informPanel) informPanel->Show(text, duration);
}

// --- shortage dialogs and the shop ---

void UIController::ShowIapPanel(const std::string& msg) {
  engine::Weak<UIController> hub(this);
  AlertView* alert = AlertView::Instance();
  if (!alert) return;  // the game is quitting
  alert->Confirm(
      msg,
      [hub] {
        if (hub) hub->I_ShowIapPanel();
      },
      nullptr);
}

void UIController::ShowIapPanelOrComeback(const std::string& msg) {
  engine::Weak<UIController> hub(this);
  AlertView* alert = AlertView::Instance();
  if (!alert) return;
  alert->Confirm(
      msg, "ok",
      [hub] {
        if (hub) hub->I_ShowIapPanel();
      },
      "back normal slot",
      [hub] {
        if (hub && hub->vipMainPanel) hub->vipMainPanel->HomeButtonAction();
      });
}

void UIController::I_ShowIapPanel() {
  if (iapPanel) iapPanel->gameObject().SetActive(true);
}

// --- store page and review ---

// Whether the page really opened is not checked: the player sees the notice either way.
void UIController::ShowOpeningLink() { ShowInformPanel("Preparing...", kPreparingSeconds); }

void UIController::LinkGamePage() {
  ShowOpeningLink();
  engine::Application& application = engine::Current().application();
  if (application.installerName == kPlayStoreInstaller) {
    application.OpenURL(Setting(kStoreAppKey, kStoreAppDefault));
    GACenter::Instance()->LogEvent(GACenter::CATEGORY::REVIEW, "exit_market");
  } else {
    application.OpenURL(Setting(kStoreWebKey, kStoreWebDefault));
    GACenter::Instance()->LogEvent(GACenter::CATEGORY::REVIEW, "exit_web_store");
  }
}

// The hub runs the review sequence itself, on the review service directly; failures reach
// analytics only.
void UIController::ShowAndroidReview() {
  StartCoroutine(InappReviewManager::ReviewSequence(InappReviewManager::GetReviewService()));
}

// The stored mark only grows, so each threshold prompts once; a player past both at the
// first HOLD is prompted once, for the larger.
void UIController::CheckInappReview() {
  GameProperty* property = GameProperty::Instance();
  const int spins = property->GetSpinCount();
  for (int threshold : kReviewThresholds) {
    if (spins > threshold && property->GetReviewCheckSpinCount() < threshold) {
      property->SetReviewCheckSpinCount(threshold);
      ShowAndroidReview();
      return;
    }
  }
}

// --- screen-selection events ---

void UIController::GA_VipSlotSelect() { GACenter::Instance()->LogEvent(GACenter::CATEGORY::UI, "vvip_slot"); }

void UIController::GA_RankSelect() { GACenter::Instance()->LogEvent(GACenter::CATEGORY::UI, "rank"); }

// --- scene ---

void UIController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(informPanel);
  map.Remap(informText);
  map.Remap(exitPanel);
  map.Remap(vipMainPanel);
  map.Remap(loginPanel);
  map.Remap(iapPanel);
}

void UIController::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["informPanel"] = engine::RefPath(informPanel);
  out["informText"] = engine::RefPath(informText);
  out["exitPanel"] = engine::RefPath(exitPanel);
  out["vipMainPanel"] = engine::RefPath(vipMainPanel);
  out["loginPanel"] = engine::RefPath(loginPanel);
  out["iapPanel"] = engine::RefPath(iapPanel);
}
