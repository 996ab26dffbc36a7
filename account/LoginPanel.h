#pragma once
// The login panel, the first screen of the game. It starts the analytics check, initialises
// the back-end client and tries a silent login with the token kept from the last run; failing
// that it offers a Google login and a guest login. After any login it makes sure the account
// has a nickname (asking for one when there is none), fetches the account's federation id and
// the server time, and hides itself, uncovering the main panel. A Google login also restores
// the wallet from the account's cloud row.
//
// Threads. The client's start-up callback, the user-info and server-time answers arrive on
// the client's workers; the Google login event on the sign-in's own thread, where the
// federated login and the cloud-row read block. Everything that touches a panel, a notice,
// analytics or the wallet is handed to the main thread through the dispatcher. Button presses
// that call the back-end blockingly (guest login, nickname check and creation) first show
// "Connecting..." and make the call once that notice has been drawn.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "account/SignInRequestFlag.h"
#include "engine/scene/component.h"
#include "platform/signin/google_sign_in.h"

namespace engine {
class Button;
class GameObject;
class InputField;
}  // namespace engine

class LoginPanel : public engine::Component {
  ENGINE_COMPONENT(LoginPanel)
 public:
  static constexpr const char* kConnectingText = "Connecting...";
  static constexpr const char* kShortNicknameTitle = "The nickname is too short. Do you want create random nickname?";
  static constexpr const char* kShortNicknameToast = "The nickname is too short.";
  static constexpr const char* kDuplicateNicknameToast = "This nickname is already in use.";
  static constexpr const char* kNicknameCreatedToast = "The nickname has been created.";
  static constexpr const char* kGuestNoteSuffix = "_게스트 로그인";
  static constexpr const char* kGoogleNoteSuffix = "_구글로그인";
  static constexpr int kMinNicknameLength = 3;  // characters, after trimming

  // --- wired in the scene ---
  engine::GameObject* nickNameRoot = nullptr;      // the nickname area; hidden at start
  engine::InputField* inputField = nullptr;        // the nickname field (a VantrelInputField)
  engine::GameObject* loginButtonsRoot = nullptr;  // the Google and guest buttons; hidden at start
  engine::Button* appleSignButton = nullptr;       // hidden when created, never shown
  engine::Button* createNickButton = nullptr;
  std::string version = "1.0.1(31)";  // first part of every login note

  bool bRetry = false;  // the guest login was retried once after a "401"; never cleared

  // The federation id of the signed-in account; nullopt or empty for a guest. Written on
  // answering threads, hence guarded.
  static std::optional<std::string> accountEmail();
  static void SetAccountEmail(std::optional<std::string> email);

  // --- operations ---
  void GuestLoginAction();  // the guest button: "Connecting...", then GuestLogin
  void GuestLogin();
  void GoogleLogin();
  void AppleLogin() {}
  void SignInWithApple() {}
  // The Google sign-in's login event; acted on only when this panel started the sign-in.
  void DidGoogleLogin(bool isSuccess, const std::string& errorMessage, const std::string& token);
  void PostLoginSuccess();
  void CreateNickName();
  void MakeRandomName();
  void PrintGoogleHashKey();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  // Shows "Connecting..." and runs `call` once the notice is on screen; presses meanwhile
  // are ignored.
  void ConnectThen(std::function<void()> call);
  void CreateNickNameThen(std::function<void()> afterAttempt);
  void SubmitNickname(const std::string& nickname, std::function<void()> afterAttempt);
  void OnClientInitialized(bool initialized);
  static void RestoreWallet(const nlohmann::json& row);
  void Toast(const std::string& text);

  platform::signin::GoogleSignIn::SubscriptionId subscription_ = 0;
  SignInRequestFlag signInAsked_;  // this panel started the Google sign-in
  bool bConnecting_ = false;                  // a blocking call is about to run
  bool bStarted_ = false;
  std::int64_t nicknameFrame_ = -1;  // the frame CreateNickName last ran in
};
