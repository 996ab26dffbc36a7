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
// analytics or the wallet is handed to the main thread through the dispatcher. The button
// presses that call the back-end (guest login, nickname check and creation) show
// "Connecting..." and make their calls on the client's workers; the frames keep running while
// they wait, the notice stays up until the answer is acted on, and further presses are
// ignored meanwhile: one press in flight at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/SignInRequestFlag.h"
#include "engine/scene/component.h"
#include "platform/backend/client.h"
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
  // One attempt of the guest login; the reaction comes on a later frame.
  void GuestLogin();
  void GoogleLogin();
  void AppleLogin() {}
  void SignInWithApple() {}
  // The Google sign-in's login event; acted on only when this panel started the sign-in.
  void DidGoogleLogin(bool isSuccess, const std::string& errorMessage, const std::string& token);
  void PostLoginSuccess();
  void CreateNickName();
  void SubmitFromField();  // the nickname field's submit (Return while it has the focus)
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
  // Shows "Connecting..." for a press that calls the back-end; false when a press is
  // already in flight, and then this one is ignored.
  bool BeginConnecting();
  // The press's answer has been acted on: the notice goes, presses count again, and what
  // was to follow the press runs.
  void EndConnecting();
  // `done` for an asynchronous call: hands the answer to `react` on the main thread, if the
  // panel is still there.
  platform::backend::Callback OnMainThread(std::function<void(LoginPanel&, platform::backend::Answer)> react);
  void OnGuestLoginAnswer(const platform::backend::Answer& answer);
  void CreateNickNameThen(std::function<void()> afterAttempt);
  void SubmitNickname(const std::string& nickname);
  void OnNicknameAnswers(const platform::backend::Answer& check, const platform::backend::Answer& created);
  void OnClientInitialized(bool initialized);
  static void RestoreWallet(const nlohmann::json& row);
  void Toast(const std::string& text);

  platform::signin::GoogleSignIn::SubscriptionId subscription_ = 0;
  std::weak_ptr<platform::signin::GoogleSignIn> signInService_;  // the one subscribed to
  SignInRequestFlag signInAsked_;                                // this panel started the Google sign-in
  bool bConnecting_ = false;                                     // a press's back-end call is in flight
  // Run once the press in flight has been acted on (the random name's analytics).
  std::vector<std::function<void()>> afterPressInFlight_;
  bool bStarted_ = false;
  bool bFieldSubmitted_ = false;  // the field was submitted since the last frame's key check
};
