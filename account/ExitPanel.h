#pragma once
// The settings and exit panel: the sound switch, share, quit, the account line with the
// button that links a guest account to Google, and the store pages of the maker's two other
// games. A back-aware panel: the back key opens it when no other panel is open, and closes it.
//
// The Google login event arrives on the sign-in's thread, where the link blocks; what it
// changes on screen is handed to the main thread. The panel acts only on a sign-in it
// started itself (the login panel listens to the same event).

#include <string>

#include "account/SignInRequestFlag.h"
#include "platform/signin/google_sign_in.h"
#include "ui/BackButtonSupportBehaviour.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

class ExitPanel : public BackButtonSupportBehaviour {
  ENGINE_COMPONENT(ExitPanel)
 public:
  static constexpr const char* kGuestAccountText = "Account: (Guest Login)";
  static constexpr const char* kAccountPrefix = "Account: ";
  static constexpr const char* kSoundOnText = "SOUND ON";
  static constexpr const char* kSoundOffText = "SOUND OFF";
  static constexpr const char* kPreparingText = "Preparing....";
  static constexpr float kPreparingSeconds = 3;
  static constexpr const char* kShareText = "Welcome to Berrimax.";
  static constexpr const char* kConnectedText = "Account successfully connected.";

  // --- wired in the scene ---
  std::string soundOnSprite;   // the sound button's picture while sound is on
  std::string soundOffSprite;  // ... and while it is off
  engine::Image* soundImage = nullptr;
  engine::Label* soundLabel = nullptr;
  engine::Label* accountLabel = nullptr;
  engine::GameObject* connectButtonGO = nullptr;  // links a guest account to Google

  void ShareButtonAction();
  void ToggleSoundAction();
  void QuitButtonAction();
  void ChangeGuestLoginToFederation();
  void DidGoogleLogin(bool isSuccess, const std::string& errorMessage, const std::string& token);
  void CorvaneButtonAction();
  void PebblorButtonAction();

  // The sound button's picture and label for the stored flag (the layout's first look).
  void ShowSoundState();

  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void ShowAccount();
  void OnLinked(const std::string& message, bool linked);

  platform::signin::GoogleSignIn::SubscriptionId subscription_ = 0;
  SignInRequestFlag signInAsked_;
};
