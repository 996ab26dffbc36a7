#include "account/LoginPanel.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>

#include "account/AccountServices.h"
#include "account/VantrelBackEnd.h"
#include "analytics/GACenter.h"
#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "foundation/GameCenter.h"
#include "foundation/GameProperty.h"
#include "platform/backend/client.h"
#include "ui/AlertView.h"
#include "ui/InformPanel.h"
#include "ui/InformText.h"
#include "ui/UIController.h"

namespace {

using platform::backend::Answer;
using platform::backend::Client;
using Vantrel::GACenter;

std::mutex emailMutex;
std::optional<std::string> email;  // LoginPanel::accountEmail

// Hidden as soon as the answer is acted on; a guest login and its retry take two requests,
// each ending by the back-end deadline (at most 300 s).
constexpr float kConnectingSeconds = 600;
constexpr int kRandomNameDigits = 9;

void LogLogin(const std::string& action) { GACenter::Instance()->LogEvent(GACenter::CATEGORY::LOGIN, action); }

void LogLogin(const std::string& action, const std::string& param, const std::string& value) {
  GACenter::Instance()->LogEventWithString(GACenter::CATEGORY::LOGIN, action, param, value);
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

// Characters, not bytes: a UTF-8 continuation byte does not start one.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

bool IsBlank(const std::optional<std::string>& text) { return !text || Trim(*text).empty(); }

// "2026-12-24T21:05:00.000Z" as whole Unix seconds; nullopt when it is not such a text.
std::optional<std::int64_t> ParseUtcTime(const std::string& text) {
  std::tm time{};
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &time.tm_year, &time.tm_mon, &time.tm_mday, &time.tm_hour,
                  &time.tm_min, &time.tm_sec, &consumed) != 6 ||
      consumed < 19)
    return std::nullopt;
  time.tm_year -= 1900;
  time.tm_mon -= 1;
  return static_cast<std::int64_t>(timegm(&time));
}

// The client's answers to user info and server time store one value each, on the worker.
void StoreFederationId(const Answer& answer) {
  if (!answer.IsSuccess()) return;
  const nlohmann::json& body = answer.Body();
  if (!body.contains("row") || !body["row"].is_object()) return;
  const nlohmann::json& id = body["row"].value("federationId", nlohmann::json());
  LoginPanel::SetAccountEmail(id.is_string() ? std::optional<std::string>(id.get<std::string>()) : std::nullopt);
}

void StoreServerTime(const Answer& answer) {
  if (!answer.IsSuccess() || !answer.Body().contains("utcTime") || !answer.Body()["utcTime"].is_string()) return;
  if (const auto seconds = ParseUtcTime(answer.Body()["utcTime"].get<std::string>()))
    GameCenter::serverTimeStamp = static_cast<int>(*seconds);
}

}  // namespace

std::optional<std::string> LoginPanel::accountEmail() {
  std::lock_guard lock(emailMutex);
  return email;
}

void LoginPanel::SetAccountEmail(std::optional<std::string> value) {
  std::lock_guard lock(emailMutex);
  email = std::move(value);
}

// --- life cycle ---

void LoginPanel::Awake() {
  engine::Application& application = engine::Current().application();
  application.targetFrameRate = 60;
  application.sleepTimeout = -1;  // the screen never dims
  if (appleSignButton) appleSignButton->gameObject().SetActive(false);
}

void LoginPanel::OnEnable() {
  // Shown again after a failed token refresh: a silent login had hidden both areas, so the
  // player gets the login buttons to sign in again.
  if (bStarted_ && loginButtonsRoot && nickNameRoot && !loginButtonsRoot->activeSelf() && !nickNameRoot->activeSelf())
    loginButtonsRoot->SetActive(true);
  const auto signIn = AccountServices::GoogleSignIn();
  signInService_ = signIn;
  subscription_ = signIn->Subscribe([this](bool isSuccess, const std::string& errorMessage, const std::string& token) {
    DidGoogleLogin(isSuccess, errorMessage, token);
  });
}

void LoginPanel::OnDisable() {
  // Waits for a login event being handled on the sign-in's thread.
  if (const auto signIn = signInService_.lock()) signIn->Unsubscribe(subscription_);
  subscription_ = 0;
}

void LoginPanel::Start() {
  bStarted_ = true;
  GACenter::Instance()->CheckDependency();
  if (nickNameRoot) nickNameRoot->SetActive(false);
  if (loginButtonsRoot) loginButtonsRoot->SetActive(false);
  const auto client = VantrelBackEnd::GetClient();
  if (!client) {
    OnClientInitialized(false);
    return;
  }
  engine::Engine* engine = &engine::Current();
  engine::Weak<LoginPanel> self(this);
  Client* c = client.get();
  client->Initialize([engine, self, c](Answer answer) {
    // Worker thread: the stored-token login blocks here.
    bool loggedIn = false;
    if (answer.IsSuccess()) {
      const Answer stored = c->LoginWithStoredToken();
      loggedIn = stored.IsSuccess();
      engine->log().Info(loggedIn ? "login success" : "login fail");
      // Why, in plain words: on a first start there is simply no saved login yet.
      if (!loggedIn)
        engine->log().Info("the saved login was not used: " + stored.Message() +
                           " The player signs in on the login screen.");
    }
    engine->dispatcher().Post([self, loggedIn] {
      if (LoginPanel* panel = self.get()) panel->OnClientInitialized(loggedIn);
    });
  });
}

void LoginPanel::OnClientInitialized(bool loggedIn) {
  if (loggedIn)
    PostLoginSuccess();
  else if (loginButtonsRoot)
    loginButtonsRoot->SetActive(true);
}

void LoginPanel::Update() {
  // Return on the focused field has submitted it already: that press is not run twice.
  if (engine::Current().input().GetKeyDown(engine::Key::Return) && !bFieldSubmitted_) CreateNickName();
  bFieldSubmitted_ = false;
  // The desktop has no on-screen keyboard to cover the button.
  if (createNickButton) createNickButton->interactable = true;
}

// --- guest login ---

void LoginPanel::GuestLoginAction() {
  if (BeginConnecting()) GuestLogin();
}

void LoginPanel::GuestLogin() {
  engine::Current().log().Info("try guest");
  LogLogin("try_guest");
  const auto client = VantrelBackEnd::GetClient();
  if (!client) {
    OnGuestLoginAnswer(Answer::ClientRequestFailed());
    return;
  }
  client->AsyncGuestLogin(version + kGuestNoteSuffix,
                          OnMainThread([](LoginPanel& panel, Answer answer) { panel.OnGuestLoginAnswer(answer); }));
}

void LoginPanel::OnGuestLoginAnswer(const Answer& answer) {
  engine::Engine& engine = engine::Current();
  if (answer.IsSuccess()) {
    LogLogin("success_guest_pre");
    PostLoginSuccess();
    engine.log().Info("Success Guest Login!!");
    LogLogin("success_guest_post");
    EndConnecting();
    return;
  }
  if (answer.StatusCode() == "401") {
    // The stored guest identity is refused: forget it and try once with a fresh one.
    if (const auto client = VantrelBackEnd::GetClient()) client->DeleteGuestIdentity();
    if (!bRetry) {
      bRetry = true;
      GuestLogin();  // the notice stays up for the retry
      return;
    }
  }
  Toast(answer.Message());
  engine.log().Info("guest login fail -->" + answer.StatusCode() + " errmessage -->" + answer.ErrorCode());
  LogLogin("fail_guest", "error", answer.Message());
  EndConnecting();
}

// --- Google login ---

void LoginPanel::GoogleLogin() {
  LogLogin("try_google");
  std::string error;
  signInAsked_.Ask();
  if (!AccountServices::GoogleSignIn()->StartSignIn(AccountServices::GoogleWebClientId(), &error)) {
    signInAsked_.Forget();
    Toast(error);
  }
}

// The sign-in's thread. The blocking calls hold this thread, not the game's.
void LoginPanel::DidGoogleLogin(bool isSuccess, const std::string& errorMessage, const std::string& token) {
  if (!signInAsked_.Take()) return;  // another screen asked for this sign-in
  engine::Engine& engine = engine::Current();
  engine::Weak<LoginPanel> self(this);
  auto onMain = [&engine, self](std::function<void(LoginPanel&)> action) {
    engine.dispatcher().Post([self, action = std::move(action)] {
      if (LoginPanel* panel = self.get()) action(*panel);
    });
  };

  if (!isSuccess) {
    engine.log().Error("google login errorMessage -->" + errorMessage);
    onMain([errorMessage](LoginPanel& panel) {
      panel.Toast(errorMessage);
      LogLogin("fail_google", "error", errorMessage);
    });
    return;
  }
  const auto client = VantrelBackEnd::GetClient();
  const Answer answer =
      client ? client->FederationLogin(token, platform::backend::FederationType::Google, version + kGoogleNoteSuffix)
             : Answer::ClientRequestFailed();
  if (!answer.IsSuccess()) {
    onMain([message = answer.Message()](LoginPanel& panel) {
      panel.Toast(message);
      LogLogin("fail_federation", "error", message);
    });
    return;
  }
  VantrelBackEnd::OnGoogleSession(answer);
  onMain([](LoginPanel& panel) {
    LogLogin("sucess_google_pre");
    panel.PostLoginSuccess();
    LogLogin("sucess_google_post");
  });

  const Answer rows = client->ReadOwnRows(VantrelBackEnd::kUserTable);
  if (!rows.IsSuccess()) return;
  const nlohmann::json flat = rows.FlattenBody();
  if (!flat.contains("rows") || !flat["rows"].is_array() || flat["rows"].empty()) return;
  // The restore goes to the game's GameProperty even if the panel is gone by then.
  engine.dispatcher().Post([row = flat["rows"][0]] { RestoreWallet(row); });
}

// Each column the row holds sets that balance, counting. A column the row lacks leaves the
// balance alone; so does one that no wallet can hold (negative or past 32 bits): the row is
// not trusted for it, and one error line names what was refused.
void LoginPanel::RestoreWallet(const nlohmann::json& row) {
  GameProperty* property = GameProperty::Instance();
  std::string refused;
  auto restore = [&](const char* column, void (GameProperty::*set)(int, bool)) {
    if (!row.contains(column)) return;
    const nlohmann::json& value = row[column];
    if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() <= INT_MAX) {
      (property->*set)(static_cast<int>(value.get<long long>()), true);
    } else {
      refused += std::string(refused.empty() ? "" : ", ") + column + "=" + value.dump();
    }
  };
  restore("coin", &GameProperty::SetCoin);
  restore("vip", &GameProperty::SetVipCoupon);
  restore("vvip", &GameProperty::SetVVipCoupon);
  if (!refused.empty())
    engine::Current().log().Error("cloud wallet row not trusted, these balances stay as they are: " + refused);
}

// --- after a login ---

void LoginPanel::PostLoginSuccess() {
  const auto client = VantrelBackEnd::GetClient();
  if (!client) return;
  if (IsBlank(client->Nickname())) {
    if (nickNameRoot) nickNameRoot->SetActive(true);
    if (inputField) inputField->focused = true;
  } else {
    gameObject().SetActive(false);
    client->AsyncUserInfo(StoreFederationId);
  }
  client->AsyncServerTime(StoreServerTime);
}

// --- nickname ---

void LoginPanel::CreateNickName() { CreateNickNameThen(nullptr); }

void LoginPanel::SubmitFromField() {
  bFieldSubmitted_ = true;
  CreateNickName();
}

void LoginPanel::CreateNickNameThen(std::function<void()> afterAttempt) {
  if (bConnecting_) {
    // One press in flight at a time: this one is not counted, but what was to follow its
    // attempt follows the press in flight.
    if (afterAttempt) afterPressInFlight_.push_back(std::move(afterAttempt));
    return;
  }
  const std::string typed = inputField ? inputField->text() : "";
  const std::string nickname = Trim(typed);
  if (CharacterCount(nickname) < kMinNicknameLength) {
    LogLogin("short_nickname", "identifier", typed);
    AlertView* alert = AlertView::Instance();
    if (!alert) return;
    engine::Weak<LoginPanel> self(this);
    alert->Confirm(
        kShortNicknameTitle,
        [self] {
          LoginPanel* panel = self.get();
          if (!panel) return;
          panel->MakeRandomName();
          panel->CreateNickNameThen([] { LogLogin("confirm_random_nick"); });
        },
        [self] {
          if (LoginPanel* panel = self.get()) panel->Toast(kShortNicknameToast);
        });
    if (afterAttempt) afterAttempt();
    return;
  }
  if (inputField) inputField->focused = false;  // the keyboard closes
  LogLogin("try_nickname");
  BeginConnecting();
  if (afterAttempt) afterPressInFlight_.push_back(std::move(afterAttempt));
  SubmitNickname(nickname);
}

// The check and the creation run one after the other on one worker, as the player's press
// asked, and the panel hears both answers in one frame.
void LoginPanel::SubmitNickname(const std::string& nickname) {
  const auto client = VantrelBackEnd::GetClient();
  if (!client) {
    OnNicknameAnswers(Answer::ClientRequestFailed(), Answer::ClientRequestFailed());
    return;
  }
  auto check = std::make_shared<Answer>();  // written on the worker, read after the hand-over
  client->Async(
      [nickname, check](Client& c) {
        *check = c.CheckNickname(nickname);
        return check->IsSuccess() ? c.CreateNickname(nickname) : Answer::ClientRequestFailed();
      },
      OnMainThread([check](LoginPanel& panel, Answer created) { panel.OnNicknameAnswers(*check, created); }));
}

void LoginPanel::OnNicknameAnswers(const Answer& check, const Answer& created) {
  if (!check.IsSuccess()) {
    const int code = std::atoi(check.StatusCode().c_str());
    Toast(code == 409 ? std::string(kDuplicateNicknameToast) : check.Message());
    LogLogin("fail_nickname", "code", std::to_string(code));
  } else if (created.IsSuccess()) {
    Toast(kNicknameCreatedToast);
    gameObject().SetActive(false);
    if (VantrelBackEnd* backEnd = VantrelBackEnd::Instance()) backEnd->UpdateRichKingRank(1000);
    LogLogin("success_nickname");
    if (inputField) inputField->gameObject().SetActive(false);
  }
  EndConnecting();
}

void LoginPanel::MakeRandomName() {
  std::string name = "guest";
  engine::Random& random = engine::Current().random();
  for (int i = 0; i < kRandomNameDigits; ++i) name += static_cast<char>('0' + random.Range(0, 10));
  if (inputField) inputField->SetText(name);
}

void LoginPanel::PrintGoogleHashKey() {
  const auto client = VantrelBackEnd::GetClient();
  engine::Current().log().Info("hash code -->" + (client ? client->GoogleHashKey() : std::string()));
}

// --- helpers ---

bool LoginPanel::BeginConnecting() {
  if (bConnecting_) return false;
  bConnecting_ = true;
  if (UIController* hub = UIController::Instance(); hub && hub->informPanel)
    hub->informPanel->ShowWaiting(kConnectingText, kConnectingSeconds);
  return true;
}

void LoginPanel::EndConnecting() {
  bConnecting_ = false;
  if (UIController* hub = UIController::Instance(); hub && hub->informPanel) hub->informPanel->Hide();
  const auto after = std::move(afterPressInFlight_);
  afterPressInFlight_.clear();
  for (const auto& action : after) action();
}

platform::backend::Callback LoginPanel::OnMainThread(std::function<void(LoginPanel&, Answer)> react) {
  engine::Engine* engine = &engine::Current();
  engine::Weak<LoginPanel> self(this);
  return [engine, self, react = std::move(react)](Answer answer) {
    engine->dispatcher().Post([self, react, answer = std::move(answer)] {
      if (LoginPanel* panel = self.get()) react(*panel, answer);
    });
  };
}

void LoginPanel::Toast(const std::string& text) {
  if (UIController* hub = UIController::Instance(); hub && hub->informText) hub->informText->ShowText(text);
}

void LoginPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(nickNameRoot);
  map.Remap(inputField);
  map.Remap(loginButtonsRoot);
  map.Remap(appleSignButton);
  map.Remap(createNickButton);
}

void LoginPanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["nickNameRoot"] = engine::RefPath(nickNameRoot);
  out["inputField"] = engine::RefPath(inputField);
  out["loginButtonsRoot"] = engine::RefPath(loginButtonsRoot);
  out["appleSignButton"] = engine::RefPath(appleSignButton);
  out["createNickButton"] = engine::RefPath(createNickButton);
  out["version"] = version;
  out["bRetry"] = bRetry;
  const auto email = accountEmail();
  out["accountEmail"] = email ? nlohmann::json(*email) : nlohmann::json();
}
