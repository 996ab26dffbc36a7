// The login panel: the silent login, the guest login with its one retry, the nickname rules,
// the Google login with the wallet restore, who acts on a login event, one press in flight at
// a time, and a game that keeps running while the server hangs.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "account/ExitPanel.h"
#include "account/LoginPanel.h"
#include "account/account_scene.h"
#include "engine/ui/input_field.h"
#include "foundation/GameCenter.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/http_transport.h"
#include "support/bad_http_server.h"

namespace {

const std::string kLogin = "Canvas/LoginPanel";
// Each path is built from one above it, and the globals of one file are initialised from top to
// bottom, so a parent has to stay before its children.
const std::string kButtons = kLogin + "/LoginButtonsRoot";
const std::string kGuest = kButtons + "/GuestLoginButton";
const std::string kGoogle = kButtons + "/GoogleLoginButton";
const std::string kNickname = kLogin + "/NickNameRoot";
const std::string kCreate = kNickname + "/CreateNickButton";

class LoginPanelTest : public AccountSceneTest {
 protected:
  // A first run: no stored session, no nickname yet.
  void BuildForNewPlayer() {
    // Both are set before Build, because the silent login already runs while the scene settles.
    // The missing nickname sends a later login to the nickname entry.
    backend->Script("LoginWithStoredToken", Answer::Failure("401", "BadUnauthorizedException", "no session"));
    backend->SetNickname(std::nullopt);
    Build();
  }
  LoginPanel* login() { return hub->loginPanel; }
  std::string Toast() { return Text("Canvas/InformText/Rise/Text"); }
  void TypeNickname(const std::string& text) { login()->inputField->SetText(text); }
  // The guest button: "Connecting..." at once; the answer is acted on in a later frame.
  void PressGuest() {
    ASSERT_TRUE(Click(kGuest));
    EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "Connecting...");
    Settle();
  }
  void PressCreate() {
    Click(kCreate);
    Settle();
  }
};

TEST_F(LoginPanelTest, AValidStoredTokenSignsInWithoutAPress) {
  backend->Script("UserInfo", Answer::Success({{"row", {{"federationId", "ann@example.com"}}}}));
  backend->Script("ServerTime", Answer::Success({{"utcTime", "2026-12-24T21:05:00.000Z"}}));
  Build();
  EXPECT_FALSE(Shown(kLogin));
  EXPECT_FALSE(Object(kButtons)->activeSelf());  // never shown
  EXPECT_FALSE(Object(kButtons + "/AppleSignButton")->activeSelf());
  EXPECT_EQ(LoginPanel::accountEmail(), "ann@example.com");
  // The scripted UTC time in Unix seconds: 1798070400 for that day's midnight plus 75900 for 21:05
  // (21 * 3600 + 5 * 60).
  EXPECT_EQ(GameCenter::serverTimeStamp.load(), 1798146300);
  EXPECT_TRUE(Logged("login success"));
}

TEST_F(LoginPanelTest, NoStoredSessionOffersTheLoginButtons) {
  BuildForNewPlayer();
  EXPECT_TRUE(Shown(kButtons));
  EXPECT_FALSE(Shown(kNickname));
  EXPECT_TRUE(Logged("login fail"));
}

// A build that can make no Google sign-in (the browser's, with no signing key) offers guest play only.
TEST_F(LoginPanelTest, GoogleSignInIsOfferedOnlyWhereItCanBeMade) {
  engine.settings().Set("signin.offered", false);
  BuildForNewPlayer();
  EXPECT_TRUE(Shown(kGuest));
  EXPECT_FALSE(Shown(kGoogle));
}

TEST_F(LoginPanelTest, TwoRefusalsDeleteTheIdentityTwiceWithOneRetry) {
  BuildForNewPlayer();
  // One scripted refusal answers the three GuestLogin calls of this test; ClearCalls below drops
  // the recorded calls, not the script.
  backend->Script("GuestLogin", Answer::Failure("401", "BadUnauthorizedException", "Who are you?"));
  backend->ClearCalls();
  PressGuest();
  EXPECT_EQ(backend->CallNames(),
            (std::vector<std::string>{"GuestLogin", "DeleteGuestIdentity", "GuestLogin", "DeleteGuestIdentity"}));
  EXPECT_EQ(backend->LastArguments("GuestLogin")["note"], "1.0.1(31)_게스트 로그인");
  EXPECT_EQ(Toast(), "Who are you?");
  EXPECT_EQ(EventParameter("LOGIN_fail_guest"), "error=Who are you?");
  // The flag stays set after the retry and spends it for the run, which is why the next press
  // makes a single attempt.
  EXPECT_TRUE(login()->bRetry);

  // A third attempt in this run: the identity goes again, but no retry follows.
  backend->ClearCalls();
  PressGuest();
  EXPECT_EQ(backend->CallNames(), (std::vector<std::string>{"GuestLogin", "DeleteGuestIdentity"}));
  // Three refused calls over two presses, but two events: the count does not follow the calls.
  EXPECT_EQ(CountEvent("LOGIN_fail_guest"), 2);
}

TEST_F(LoginPanelTest, GuestLoginOfANewAccountAsksForANickname) {
  BuildForNewPlayer();
  PressGuest();
  EXPECT_TRUE(Shown(kNickname));
  EXPECT_TRUE(login()->inputField->focused);
  EXPECT_EQ(backend->CallCount("UserInfo"), 0);  // asked once the nickname is there
  EXPECT_EQ(backend->CallCount("ServerTime"), 1);
  // The whole list is compared, so a missing, extra or misplaced login event fails.
  EXPECT_EQ(LoginEvents(),
            (std::vector<std::string>{"LOGIN_try_guest", "LOGIN_success_guest_pre", "LOGIN_success_guest_post"}));
}

// In one entry, in turn: refused before the check, refused by it, and created last.
TEST_F(LoginPanelTest, NicknameRules) {
  // The length is judged after trimming: "  ab  " leaves 2 characters and opens the dialog, " abc
  // " leaves 3 and goes to the back-end as "abc". In this table the client itself refuses only by
  // length; the semicolon is left to the back-end's check.
  const struct {
    const char* typed;
    Answer check;
    const char* checked;  // sent to the duplication check; "" when refused before
    const char* toast;
    bool created;
  } cases[] = {
      {"  ab  ", Answer::Success(), "", "", false},  // too short: the dialog instead
      {"taken", Answer::Failure("409", "DuplicatedParameterException", "duplicated"), "taken",
       "This nickname is already in use.", false},
      {"bad;name", Answer::Failure("400", "BadParameterException", "Letters and digits only."), "bad;name",
       "Letters and digits only.", false},
      {" abc ", Answer::Success(), "abc", "The nickname has been created.", true},
  };
  BuildForNewPlayer();
  PressGuest();
  // The script is a queue: an answer for the short name, which never reaches the check, would be
  // used up by "taken" and shift the rest by one.
  for (const auto& c : cases)
    if (c.checked[0]) backend->Script("CheckNickname", c.check);  // answered in this order
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Makes the counts below those of this row alone.
    backend->ClearCalls();
    TypeNickname(c.typed);
    PressCreate();
    // The short name leaves the dialog up, and it has to go before the next row. Cancel is pressed
    // because OK would create a random nickname and end the entry.
    if (Shown("Canvas/AlertView")) Click("Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton");
    EXPECT_EQ(backend->CallCount("CheckNickname"), c.checked[0] ? 1 : 0);
    if (c.checked[0]) {
      EXPECT_EQ(backend->LastArguments("CheckNickname")["nickname"], c.checked);
    }
    if (c.toast[0]) {
      EXPECT_EQ(Toast(), c.toast);
    }
    EXPECT_EQ(backend->CallCount("CreateNickname"), c.created ? 1 : 0);
    // Creation closes the panel, so the row that creates has to be the last.
    EXPECT_EQ(Shown(kLogin), !c.created);
    EXPECT_EQ(backend->CallCount("ReadOwnRows"), c.created ? 1 : 0);  // the first rich rank post
  }
  // Two rows send this event; EventParameter reads the first one sent, that of "taken".
  EXPECT_EQ(EventParameter("LOGIN_fail_nickname"), "code=409");
  EXPECT_EQ(CountEvent("LOGIN_fail_nickname"), 2);
  EXPECT_EQ(CountEvent("LOGIN_success_nickname"), 1);
}

TEST_F(LoginPanelTest, ShortNicknameDialogOffersARandomName) {
  BuildForNewPlayer();
  PressGuest();
  TypeNickname("  ab  ");
  PressCreate();
  EXPECT_EQ(EventParameter("LOGIN_short_nickname"), "identifier=  ab  ");
  ASSERT_TRUE(Shown("Canvas/AlertView"));
  EXPECT_EQ(Text("Canvas/AlertView/TitleText"), "The nickname is too short. Do you want create random nickname?");

  Click("Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton");
  Settle();
  const std::string name = backend->LastArguments("CreateNickname")["nickname"];
  // "guest" takes 5 characters and leaves 9, which the search below proves to be digits.
  ASSERT_EQ(name.size(), 14u);
  EXPECT_EQ(name.substr(0, 5), "guest");
  EXPECT_EQ(name.find_first_not_of("0123456789", 5), std::string::npos);
  EXPECT_EQ(backend->LastArguments("CheckNickname")["nickname"], name);
  // The random name's attempt comes first, then the confirmation.
  const auto events = LoginEvents();
  // Stops here when fewer than two events came; the index size() - 2 would wrap around otherwise.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), "LOGIN_confirm_random_nick");
  EXPECT_EQ(events[events.size() - 2], "LOGIN_success_nickname");
}

TEST_F(LoginPanelTest, CancelInTheShortDialogToastsAndKeepsTheEntry) {
  BuildForNewPlayer();
  PressGuest();
  TypeNickname("a");
  PressCreate();
  Click("Canvas/AlertView/ConfirmRootPanel/ConfirmCancelButton");
  Step();
  EXPECT_EQ(Toast(), "The nickname is too short.");
  EXPECT_TRUE(Shown(kNickname));
}

TEST_F(LoginPanelTest, ReturnWithOnlyTheLoginButtonsOpensTheShortDialog) {
  BuildForNewPlayer();
  engine.input().PressKey(engine::Key::Return);
  Step();
  EXPECT_TRUE(Shown("Canvas/AlertView"));
  EXPECT_EQ(CountEvent("LOGIN_short_nickname"), 1);
}

TEST_F(LoginPanelTest, GoogleLoginRestoresTheWalletColumnsTheRowHas) {
  BuildForNewPlayer();
  backend->SetNickname("ann");
  // A value for the column the row below does not carry, so a restore that wrote a default for
  // missing columns would show.
  property->SetVVipCoupon(7, false);
  backend->Script(
      "ReadOwnRows",
      Answer::Success({{"rows", {{{"inDate", {{"S", "r1"}}}, {"coin", {{"N", "5000"}}}, {"vip", {{"N", "3"}}}}}}}));
  ASSERT_TRUE(Click(kGoogle));
  EXPECT_EQ(signIn->startedWith, std::vector<std::string>{"berrimax-desktop.apps.berrimax.local"});
  signIn->Deliver(true, "", "id-token");
  Settle();
  EXPECT_EQ(backend->LastArguments("FederationLogin")["idToken"], "id-token");
  EXPECT_EQ(backend->LastArguments("FederationLogin")["note"], "1.0.1(31)_구글로그인");
  EXPECT_FALSE(Shown(kLogin));
  EXPECT_EQ(property->GetCoin(), 5000);
  EXPECT_EQ(property->GetVipCoupon(), 3);
  EXPECT_EQ(property->GetVVipCoupon(), 7);  // the row has no "vvip"
  EXPECT_EQ(LoginEvents(),
            (std::vector<std::string>{"LOGIN_try_google", "LOGIN_sucess_google_pre", "LOGIN_sucess_google_post"}));
}

TEST_F(LoginPanelTest, ACloudRowPastWhatAWalletHoldsIsNotTrusted) {
  BuildForNewPlayer();
  backend->SetNickname("ann");
  property->SetCoin(1234, false);
  property->SetVipCoupon(2, false);
  // 4294967296 is 2^32, which cut to 32 bits would read as 0, and -5 is below zero. Each column is
  // judged alone: these two leave the wallet's 1234 and 2 in place, while the 9 is taken.
  backend->Script(
      "ReadOwnRows",
      Answer::Success({{"rows", {{{"coin", {{"N", "4294967296"}}}, {"vip", {{"N", "-5"}}}, {"vvip", {{"N", "9"}}}}}}}));
  Click(kGoogle);
  signIn->Deliver(true, "", "id-token");
  Settle();
  EXPECT_EQ(property->GetCoin(), 1234);
  EXPECT_EQ(property->GetVipCoupon(), 2);
  EXPECT_EQ(property->GetVVipCoupon(), 9);
  int errors = 0;
  for (const auto& line : engine.log().Captured())
    errors += line.error && line.text.find("not trusted") != std::string::npos;
  // Two columns are refused, but the row is reported in one error line.
  EXPECT_EQ(errors, 1);
}

TEST_F(LoginPanelTest, GoogleAccountWithoutARowKeepsTheWallet) {
  BuildForNewPlayer();
  backend->SetNickname("ann");
  property->SetCoin(1234, false);
  backend->Script("ReadOwnRows", NoRows());
  Click(kGoogle);
  signIn->Deliver(true, "", "id-token");
  Settle();
  // An empty row list is a successful answer without data; the wallet must not be reset to zero by
  // it.
  EXPECT_EQ(property->GetCoin(), 1234);
}

TEST_F(LoginPanelTest, FailedSignInAndRefusedFederationToast) {
  BuildForNewPlayer();
  Click(kGoogle);
  signIn->Deliver(false, "Sign-in was cancelled.", "");
  Settle();
  EXPECT_EQ(Toast(), "Sign-in was cancelled.");
  EXPECT_EQ(EventParameter("LOGIN_fail_google"), "error=Sign-in was cancelled.");
  EXPECT_TRUE(Logged("google login errorMessage -->Sign-in was cancelled."));
  // A cancelled sign-in brings no token, so the back-end is not asked at all.
  EXPECT_EQ(backend->CallCount("FederationLogin"), 0);

  // The second press in the same scene also shows that a failed sign-in leaves the button usable.
  backend->Script("FederationLogin", Answer::Failure("403", "ForbiddenException", "This account is blocked."));
  Click(kGoogle);
  signIn->Deliver(true, "", "id-token");
  Settle();
  EXPECT_EQ(Toast(), "This account is blocked.");
  EXPECT_EQ(EventParameter("LOGIN_fail_federation"), "error=This account is blocked.");
  EXPECT_TRUE(Shown(kButtons));
}

TEST_F(LoginPanelTest, SignInThatCannotStartToasts) {
  BuildForNewPlayer();
  signIn->startError = "not support os: Linux";
  Click(kGoogle);
  // No Deliver follows: the toast comes from the start that failed, not from a sign-in result.
  Step();
  EXPECT_EQ(Toast(), "not support os: Linux");
}

// The login and settings panels both listen; only the one that asked acts.
TEST_F(LoginPanelTest, OnlyTheScreenThatAskedHandlesTheLoginEvent) {
  BuildForNewPlayer();
  // Opened by hand so that both panels are live during the login; with the settings panel closed,
  // the zero LinkFederation calls below would prove little.
  hub->exitPanel->gameObject().SetActive(true);
  Click(kGoogle);
  signIn->Deliver(true, "", "id-token");
  Settle();
  EXPECT_EQ(backend->CallCount("FederationLogin"), 1);
  EXPECT_EQ(backend->CallCount("LinkFederation"), 0);
  // An event nobody asked for is nobody's.
  backend->ClearCalls();
  signIn->Deliver(true, "", "id-token");
  Settle();
  // Counts are not negative, so a sum of zero means that neither call was made.
  EXPECT_EQ(backend->CallCount("FederationLogin") + backend->CallCount("LinkFederation"), 0);
}

TEST_F(LoginPanelTest, AppleButtonIsNeverShown) {
  BuildForNewPlayer();
  EXPECT_FALSE(Object(kButtons + "/AppleSignButton")->activeSelf());
  // The button is hidden and cannot be pressed, so the handlers are called directly; the login
  // buttons must stay as they were.
  login()->AppleLogin();
  login()->SignInWithApple();
  EXPECT_TRUE(Shown(kButtons));
}

// A second press while the nickname attempt is in flight is ignored, and the random name's
// confirmation still follows the attempt in flight.
TEST_F(LoginPanelTest, OneNicknamePressInFlightAtATime) {
  BuildForNewPlayer();
  PressGuest();
  TypeNickname("  a  ");
  PressCreate();
  ASSERT_TRUE(Shown("Canvas/AlertView"));
  analytics->events.clear();

  TypeNickname("annie");
  login()->CreateNickName();  // Return on the field, in flight now
  login()->CreateNickName();  // pressed again in the same frame
  Click("Canvas/AlertView/ConfirmRootPanel/ConfirmOkButton");
  Settle();
  EXPECT_EQ(backend->CallCount("CheckNickname"), 1);
  EXPECT_EQ(backend->LastArguments("CreateNickname")["nickname"], "annie");
  EXPECT_EQ(LoginEvents(),
            (std::vector<std::string>{"LOGIN_try_nickname", "LOGIN_success_nickname", "LOGIN_confirm_random_nick"}));
  EXPECT_FALSE(Shown("Canvas/InformPanel"));

  // The attempt has ended: a press counts again.
  backend->ClearCalls();
  login()->CreateNickName();
  Settle();
  EXPECT_EQ(backend->CallCount("CheckNickname"), 1);
}

// A real client over HTTP to a server that takes the request and never answers: the frames
// keep running with "Connecting..." up, and the failure comes once the server lets go.
TEST_F(LoginPanelTest, FramesKeepRunningWhileTheGuestLoginHangs) {
  BadHttpServer server(BadHttpServer::Mode::kHang);
  auto client = std::make_shared<platform::backend::BackendClient>(
      std::make_unique<platform::backend::HttpTransport>(server.Url(), 60), platform::backend::ClientFiles(""),
      &engine.dispatcher(), &engine.log());
  VantrelBackEnd::SetClient(client);
  Build();
  ASSERT_TRUE(Shown(kButtons));

  engine.headless = false;  // as in a window: a frame waits for nothing
  const float ownAlpha = engine.scene().Find("Canvas/InformPanel/InformLabel")->GetComponent<engine::Label>()->color.a;
  ASSERT_TRUE(Click(kGuest));
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!server.Holding() && std::chrono::steady_clock::now() < giveUp) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(server.Holding());
  const auto framesBefore = engine.clock().frameCount();
  auto* notice = engine.scene().Find("Canvas/InformPanel/InformLabel")->GetComponent<engine::Label>();
  float faintest = 1, brightest = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    faintest = std::min(faintest, notice->color.a), brightest = std::max(brightest, notice->color.a);
  }
  EXPECT_EQ(engine.clock().frameCount(), framesBefore + 60);
  EXPECT_LT(faintest + 0.3f, brightest) << "the waiting notice breathes while the frames run";
  EXPECT_TRUE(server.Holding()) << "the frames ran while the request was held";
  EXPECT_TRUE(Shown("Canvas/InformPanel"));
  EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "Connecting...");
  Click(kGuest);  // ignored: the first press is in flight
  EXPECT_EQ(CountEvent("LOGIN_try_guest"), 1);

  server.Release();
  while (Toast().empty() && std::chrono::steady_clock::now() < giveUp + std::chrono::seconds(20)) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(server.HoldEndedByRelease());
  EXPECT_EQ(Toast(), "Could not reach the game server.");
  EXPECT_FALSE(Shown("Canvas/InformPanel"));
  EXPECT_FLOAT_EQ(notice->color.a, ownAlpha) << "the notice's own alpha once the wait is over";
  EXPECT_TRUE(Logged("guest login fail -->0 errmessage -->ClientRequestFailed"));
  EXPECT_EQ(server.RequestsSeen(), 1);
  engine.headless = true;
  VantrelBackEnd::SetClient(nullptr);
  client->WaitForWork();
}

}  // namespace
