// The settings and exit panel: the account line, linking to Google and its refusal, the
// sound switch, share, the promotion links and quit.

#include <gtest/gtest.h>

#include "account/ExitPanel.h"
#include "account/account_scene.h"
#include "engine/ui/image.h"

namespace {

// Drives the panel through the whole game scene: objects are found by their path, pressed like a
// player would, and the outcome is read from labels, the wallet, analytics events and the calls
// the fake back-end recorded. Answers the start-up login consumes are scripted before Build,
// answers to a press after it. A Google sign-in takes two steps, the click that asks for it and
// signIn->Deliver that ends it, and then frames must run before the result can be read.
const std::string kPanel = "Canvas/ExitPanel";

// SetUp leaves the scene unbuilt, so a test can first store flags or script answers and then call
// Build; Open needs the built scene.
class ExitPanelTest : public AccountSceneTest {
 protected:
  // The back key also closes the open panel, so this works only while it is closed. A failed
  // ASSERT ends only this helper: the test is marked failed but runs on.
  void Open() {
    PressBack();  // the back key on the bare game opens it
    ASSERT_TRUE(Shown(kPanel));
  }
  // Empty as long as no toast has been shown, which a test can use to prove silence.
  std::string Toast() { return Text("Canvas/InformText/Rise/Text"); }
};

TEST_F(ExitPanelTest, TheAccountLineShowsGuestOrTheFederationId) {
  Build();
  Open();
  EXPECT_EQ(Text(kPanel + "/AccountLabel"), "Account: (Guest Login)");
  EXPECT_TRUE(Shown(kPanel + "/ConnectButton"));
  // Closes the panel, so the next Open has to pick up the address set in between.
  PressBack();
  LoginPanel::SetAccountEmail("ann@example.com");
  Open();
  EXPECT_EQ(Text(kPanel + "/AccountLabel"), "Account: ann@example.com");
  EXPECT_FALSE(Shown(kPanel + "/ConnectButton"));
}

// Right after a new Google account signs in, in the same session: the settings show it, offer
// no link, and its cloud row is made from the wallet.
TEST_F(ExitPanelTest, ANewGoogleAccountIsShownAndGetsItsRowInItsFirstSession) {
  // Before Build, because the silent login runs during it; its failure leaves up the login buttons
  // pressed below.
  backend->Script("LoginWithStoredToken", Answer::Failure("401", "BadUnauthorizedException", "no session"));
  Build();
  property->SetCoin(1234, false);
  Settle();
  backend->Script("FederationLogin",
                  Answer::Success({{"inDate", "acct-1"}, {"nickname", "cara"}, {"federationId", "cara@example.com"}}));
  backend->Script("ReadOwnRows", NoRows());
  backend->Script("InsertRow", Inserted("user-1"));
  // Drops the recorded calls but keeps the scripted answers, so the InsertRow checked below can
  // only come from this sign-in.
  backend->ClearCalls();
  ASSERT_TRUE(Click("Canvas/LoginPanel/LoginButtonsRoot/GoogleLoginButton"));
  signIn->Deliver(true, "", "id-token");
  Settle();
  Open();
  EXPECT_EQ(Text(kPanel + "/AccountLabel"), "Account: cara@example.com");
  EXPECT_FALSE(Shown(kPanel + "/ConnectButton"));
  // ReadOwnRows found no row, so one is inserted: 1234 coins as set above, and zero for the
  // coupons the test never gave.
  EXPECT_EQ(backend->LastArguments("InsertRow"),
            (nlohmann::json{{"table", "user"}, {"columns", {{"coin", 1234}, {"vip", 0}, {"vvip", 0}}}}));
}

TEST_F(ExitPanelTest, LinkingAGuestMakesTheCloudRowWithTheWallet) {
  Build();
  property->SetVipCoupon(2, false);
  Open();
  // After Build, since the silent login asks UserInfo too and would otherwise use up this answer
  // before the link.
  backend->Script("UserInfo", Answer::Success({{"row", {{"federationId", "bo@example.com"}}}}));
  backend->Script("ReadOwnRows", NoRows());
  backend->Script("InsertRow", Inserted("user-1"));
  backend->ClearCalls();
  ASSERT_TRUE(Click(kPanel + "/ConnectButton"));
  signIn->Deliver(true, "", "id-token");
  // One frame only: button and toast answer the link itself, while the account line and cloud row
  // are checked after the follow-up calls have settled.
  Step();
  EXPECT_FALSE(Shown(kPanel + "/ConnectButton"));  // at once
  EXPECT_EQ(Toast(), "Account successfully connected.");
  Settle();
  EXPECT_EQ(backend->LastArguments("LinkFederation")["idToken"], "id-token");
  EXPECT_EQ(Text(kPanel + "/AccountLabel"), "Account: bo@example.com");
  EXPECT_EQ(LoginPanel::accountEmail(), "bo@example.com");
  // Coins are compared with the wallet because this test sets none; the 2 is the coupon count set
  // before opening.
  EXPECT_EQ(backend->LastArguments("InsertRow")["columns"],
            (nlohmann::json{{"coin", property->GetCoin()}, {"vip", 2}, {"vvip", 0}}));
  EXPECT_TRUE(Logged("change federation bro message -->"));
  PressBack();
  Open();  // reopened, it keeps the Google state
  EXPECT_FALSE(Shown(kPanel + "/ConnectButton"));
}

TEST_F(ExitPanelTest, ARefusedLinkShowsTheBackEndsMessage) {
  Build();
  Open();
  backend->Script("LinkFederation", Answer::Failure("409", "DuplicatedParameterException",
                                                    "This Google account is already used by another player."));
  Click(kPanel + "/ConnectButton");
  signIn->Deliver(true, "", "id-token");
  Settle();
  EXPECT_EQ(Toast(), "This Google account is already used by another player.");
  // The refusal leaves the guest state untouched, so the player can press the button again.
  EXPECT_TRUE(Shown(kPanel + "/ConnectButton"));
  EXPECT_EQ(Text(kPanel + "/AccountLabel"), "Account: (Guest Login)");
}

TEST_F(ExitPanelTest, AFailedSignInIsOnlyLoggedAndOneThatCannotStartToasts) {
  Build();
  Open();
  Click(kPanel + "/ConnectButton");
  signIn->Deliver(false, "Sign-in was cancelled.", "");
  Settle();
  EXPECT_TRUE(Logged("google login errorMessage -->Sign-in was cancelled."));
  // Without an id token there is nothing to link, so the back-end must not be asked.
  EXPECT_EQ(backend->CallCount("LinkFederation"), 0);
  EXPECT_EQ(Toast(), "");
  // Here the sign-in fails as it starts, so the message comes from the click alone and no Deliver
  // follows.
  signIn->startError = "A sign-in is already in progress.";
  Click(kPanel + "/ConnectButton");
  Step();
  EXPECT_EQ(Toast(), "A sign-in is already in progress.");
}

TEST_F(ExitPanelTest, SoundSwitchTogglesTheStoredFlag) {
  Build();
  Open();
  ExitPanel* panel = hub->exitPanel;
  Click(kPanel + "/SoundButton");
  EXPECT_FALSE(property->GetSoundOn());
  EXPECT_EQ(Text(kPanel + "/SoundLabel"), "SOUND OFF");
  // Flag, label and sprite are checked together, as each could go stale on its own.
  EXPECT_EQ(panel->soundImage->sprite, panel->soundOffSprite);
  Click(kPanel + "/SoundButton");
  EXPECT_TRUE(property->GetSoundOn());
  EXPECT_EQ(Text(kPanel + "/SoundLabel"), "SOUND ON");
  EXPECT_EQ(panel->soundImage->sprite, panel->soundOnSprite);
}

TEST_F(ExitPanelTest, ASceneBuiltWithSoundOffShowsItOff) {
  // Stored before Build and never clicked, so the label can only come from the scene's start; it
  // is read while the panel is still closed.
  property->SetSoundOn(false);
  Build();
  EXPECT_EQ(Text(kPanel + "/SoundLabel"), "SOUND OFF");
}

TEST_F(ExitPanelTest, ShareShowsTheNoticeAndSharesTheInstallMessage) {
  Build();
  Open();
  Click(kPanel + "/ShareButton");
  EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "Preparing....");
  ASSERT_EQ(shareSheet->shared.size(), 1u);
  // rfind from position 0 is a prefix test: the greeting and the start of the link are fixed, the
  // rest is free.
  EXPECT_EQ(shareSheet->shared[0].rfind("Welcome to Berrimax.\nhttps://", 0), 0u);
  EXPECT_EQ(CountEvent("UI_share_in_setting"), 1);
  // Brackets the notice's time: still up after 2.9 s, gone 0.2 s later, so it lasts about 3 s.
  RunFor(2.9);
  EXPECT_TRUE(Shown("Canvas/InformPanel"));
  RunFor(0.2);
  EXPECT_FALSE(Shown("Canvas/InformPanel"));
}

TEST_F(ExitPanelTest, PromotionsOpenTheirPagesAndQuitQuits) {
  Build();
  Open();
  Click(kPanel + "/CorvaneButton");
  Click(kPanel + "/PebblorButton");
  EXPECT_EQ(CountEvent("PROMOTION_corvane_quit"), 1);
  EXPECT_EQ(CountEvent("PROMOTION_pebblor_quit"), 1);
  // An ASSERT, since the next line indexes the list; entry 0 belongs to the button pressed first.
  ASSERT_EQ(engine.application().openedUrls().size(), 2u);
  EXPECT_NE(engine.application().openedUrls()[0].find("corvane"), std::string::npos);
  EXPECT_EQ(Text("Canvas/InformPanel/InformLabel"), "Preparing...") << "the press is answered before the browser";
  EXPECT_TRUE(Shown(kPanel));
  Click(kPanel + "/QuitButton");
  Step();
  EXPECT_TRUE(engine.quitting());
}

}  // namespace
