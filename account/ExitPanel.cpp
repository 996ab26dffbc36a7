/*
 * Drives the settings panel: button actions change a stored flag or call a service, and the
 * widgets are then redrawn from the stored state. Linking a guest account is the long path: the
 * press starts a sign-in, its event makes the blocking link call, and the result is posted to the
 * main thread. A successful link then asks the back end for the federation id, stores it for the
 * whole game and uploads the wallet balances.
 */
#include "account/ExitPanel.h"

#include <nlohmann/json.hpp>

#include "account/AccountServices.h"
#include "account/LoginPanel.h"
#include "account/VantrelBackEnd.h"
#include "analytics/GACenter.h"
#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/GameProperty.h"
#include "platform/backend/client.h"
#include "platform/share/share_sheet.h"
#include "ui/InformPanel.h"
#include "ui/InformText.h"
#include "ui/UIController.h"

namespace {

using platform::backend::Answer;
using Vantrel::GACenter;

// Store pages and the install link are settings; these defaults are the games' own listings.
constexpr const char* kInstallLinkKey = "links.install";
constexpr const char* kInstallLinkDefault = "https://play.google.com/store/apps/details?id=com.vantrel.berrimax";
constexpr const char* kCorvaneKey = "links.corvane";
constexpr const char* kCorvaneDefault = "https://play.google.com/store/apps/details?id=com.vantrel.corvane";
constexpr const char* kPebblorKey = "links.pebblor";
constexpr const char* kPebblorDefault = "https://play.google.com/store/apps/details?id=com.vantrel.pebblor";

std::string Setting(const char* key, const char* fallback) {
  return engine::Current().settings().Get<std::string>(key, fallback);
}

// A missing id and an empty one both count as a guest.
bool IsGuest(const std::optional<std::string>& email) { return !email || email->empty(); }

void Toast(const std::string& text) {
  if (UIController* hub = UIController::Instance(); hub && hub->informText) hub->informText->ShowText(text);
}

}  // namespace

void ExitPanel::OnEnable() {
  BackButtonSupportBehaviour::OnEnable();
  // Read again on every enable, since a login or a link may have changed the account while the
  // panel was hidden.
  ShowAccount();
  const auto signIn = AccountServices::GoogleSignIn();
  signInService_ = signIn;
  // The callback captures a bare this, so the subscription must not outlive the enabled state;
  // OnDisable ends it.
  subscription_ = signIn->Subscribe([this](bool isSuccess, const std::string& errorMessage, const std::string& token) {
    DidGoogleLogin(isSuccess, errorMessage, token);
  });
}

void ExitPanel::OnDisable() {
  BackButtonSupportBehaviour::OnDisable();
  // Waits for a login event being handled on the sign-in's thread.
  if (const auto signIn = signInService_.lock()) signIn->Unsubscribe(subscription_);
  subscription_ = 0;
}

void ExitPanel::ShowAccount() {
  const std::optional<std::string> email = LoginPanel::accountEmail();
  // Both conditions must hold: a guest sees no button where sign-in is not offered, and a linked
  // account never sees it. With the id "ann" the label reads "Account: ann".
  if (connectButtonGO) connectButtonGO->SetActive(IsGuest(email) && AccountServices::GoogleSignInOffered());
  if (accountLabel) accountLabel->text = IsGuest(email) ? std::string(kGuestAccountText) : kAccountPrefix + *email;
}

void ExitPanel::ShareButtonAction() {
  if (UIController* hub = UIController::Instance(); hub && hub->informPanel)
    hub->informPanel->Show(kPreparingText, kPreparingSeconds);
  AccountServices::ShareSheet()->ShareText(std::string(kShareText) + "\n" +
                                           Setting(kInstallLinkKey, kInstallLinkDefault));
  GACenter::Instance()->LogEvent(GACenter::CATEGORY::UI, "share_in_setting");
}

void ExitPanel::ToggleSoundAction() {
  GameProperty* property = GameProperty::Instance();
  // The flag is changed first, because ShowSoundState reads it back to choose the picture and
  // label.
  property->SetSoundOn(!property->GetSoundOn());
  ShowSoundState();
}

void ExitPanel::ShowSoundState() {
  const bool on = GameProperty::Instance()->GetSoundOn();
  if (soundImage) soundImage->sprite = on ? soundOnSprite : soundOffSprite;
  if (soundLabel) soundLabel->text = on ? kSoundOnText : kSoundOffText;
}

void ExitPanel::QuitButtonAction() { engine::Current().application().Quit(); }

void ExitPanel::ChangeGuestLoginToFederation() {
  std::string error;
  // Asked before the start, because the event comes on another thread and may arrive before
  // StartSignIn returns. A failed start takes the mark back, so that a sign-in started by the
  // login panel is not mistaken for this one.
  signInAsked_.Ask();
  if (!AccountServices::GoogleSignIn()->StartSignIn(AccountServices::GoogleWebClientId(), &error)) {
    signInAsked_.Forget();
    Toast(error);
  }
}

// The sign-in's thread: the link blocks here.
void ExitPanel::DidGoogleLogin(bool isSuccess, const std::string& errorMessage, const std::string& token) {
  if (!signInAsked_.Take()) return;  // the login screen asked for this sign-in
  engine::Engine& engine = engine::Current();
  // A failed sign-in is only logged; the button stays as it was and the player can press it again.
  if (!isSuccess) {
    engine.log().Error("google login errorMessage -->" + errorMessage);
    return;
  }
  const auto client = VantrelBackEnd::GetClient();
  // Without a client a failed answer stands in, so this case reaches OnLinked and its toast like
  // any refused link.
  const Answer answer =
      client ? client->LinkFederation(token, platform::backend::FederationType::Google) : Answer::ClientRequestFailed();
  // The link can take long and the panel may be gone when the posted action runs, hence the weak
  // handle instead of this.
  engine::Weak<ExitPanel> self(this);
  engine.dispatcher().Post([self, message = answer.Message(), linked = answer.IsSuccess()] {
    if (ExitPanel* panel = self.get()) panel->OnLinked(message, linked);
  });
  engine.log().Info("change federation bro message -->" + answer.Message());
}

void ExitPanel::OnLinked(const std::string& message, bool linked) {
  if (!linked) {
    Toast(message);
    return;
  }
  // The button goes at once, but the label keeps its guest text until the user info arrives.
  if (connectButtonGO) connectButtonGO->SetActive(false);
  if (const auto client = VantrelBackEnd::GetClient()) {
    engine::Engine* engine = &engine::Current();
    engine::Weak<ExitPanel> self(this);
    // Runs on a client worker, so it touches neither the label nor the wallet; it only checks the
    // answer and posts the rest.
    client->AsyncUserInfo([engine, self](Answer answer) {
      if (!answer.IsSuccess() || !answer.Body().contains("row") || !answer.Body()["row"].is_object()) return;
      // A missing federationId becomes a JSON null, which the is_string test below turns into
      // nullopt.
      const nlohmann::json id = answer.Body()["row"].value("federationId", nlohmann::json());
      engine->dispatcher().Post([self, id] {
        // Storing the id and uploading the balances do not depend on the panel; only the label
        // update is skipped when it has gone.
        LoginPanel::SetAccountEmail(id.is_string() ? std::optional<std::string>(id.get<std::string>()) : std::nullopt);
        if (ExitPanel* panel = self.get(); panel && panel->accountLabel)
          panel->accountLabel->text = kAccountPrefix + LoginPanel::accountEmail().value_or("");
        GameProperty* property = GameProperty::Instance();
        if (VantrelBackEnd* backEnd = VantrelBackEnd::Instance())
          backEnd->UpdateGameDB(property->GetCoin(), property->GetVipCoupon(), property->GetVVipCoupon());
      });
    });
  }
  // Does not wait for the user info: the link itself has already succeeded.
  Toast(kConnectedText);
}

void ExitPanel::CorvaneButtonAction() {
  GACenter::Instance()->LogEvent(GACenter::CATEGORY::PROMOTION, "corvane_quit");
  if (UIController* hub = UIController::Instance()) hub->ShowOpeningLink();
  engine::Current().application().OpenURL(Setting(kCorvaneKey, kCorvaneDefault));
}

void ExitPanel::PebblorButtonAction() {
  GACenter::Instance()->LogEvent(GACenter::CATEGORY::PROMOTION, "pebblor_quit");
  if (UIController* hub = UIController::Instance()) hub->ShowOpeningLink();
  engine::Current().application().OpenURL(Setting(kPebblorKey, kPebblorDefault));
}

void ExitPanel::RemapReferences(const engine::CloneMap& map) {
  // Only scene pointers need remapping in a clone; the two sprites are plain strings and are
  // copied as they are.
  map.Remap(soundImage);
  map.Remap(soundLabel);
  map.Remap(accountLabel);
  map.Remap(connectButtonGO);
}

void ExitPanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["soundOnSprite"] = soundOnSprite;
  out["soundOffSprite"] = soundOffSprite;
  out["soundImage"] = engine::RefPath(soundImage);
  out["soundLabel"] = engine::RefPath(soundLabel);
  out["accountLabel"] = engine::RefPath(accountLabel);
  out["connectButtonGO"] = engine::RefPath(connectButtonGO);
}
