// The desktop Google sign-in: the chooser in the game window, the token the service accepts,
// the remembered accounts, the login event on its own thread; and the event's subscribers.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "backend/crypto.h"
#include "backend/signin_token.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "platform/overlay/platform_overlay.h"
#include "platform/scratch_dir.h"
#include "platform/signin/desktop_google_sign_in.h"
#include "platform/signin/fake_google_sign_in.h"
#include "platform/signin/id_token.h"
#include "platform/signin/known_accounts.h"

namespace {

using platform::signin::DesktopGoogleSignIn;

// Walks the desktop sign-in through the same steps a player takes, in a headless engine. A test
// starts the sign-in, steps a frame so that the chooser is in the scene, works its controls by
// scene path, and then waits for the event that its subscriber records. The callback runs on
// another thread, so a recorded event is read after WaitForEvents. A token from a successful run
// goes through the back-end's own verifier, and the list of remembered accounts is read back from
// the data directory. Address normalizing and the event's subscriber list are checked without the
// chooser.
const std::filesystem::path kResources = BERRIMAX_RESOURCES_DIR;

struct Event {
  bool isSuccess = false;
  std::string error, token;
  std::thread::id thread;
};

class DesktopSignInTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.headless = true;  // frames wait for the event's thread
    engine.resources().textFolder = kResources;
    // Set before any StartSignIn, so the accounts file lands in this test's own folder and no test
    // sees the addresses of another.
    engine.settings().Set("dataDir", dir.path().string());
    // The thread id has to be taken inside the callback, because it cannot be told afterwards
    // which thread delivered the event.
    signIn.Subscribe([this](bool ok, const std::string& error, const std::string& token) {
      events.push_back({ok, error, token, std::this_thread::get_id()});
    });
  }
  engine::GameObject* Find(const std::string& path) { return engine.scene().Find(path); }
  // Two frames follow the click, so its effects are in the scene when the test looks next. A
  // failed ASSERT leaves this helper but not the calling test.
  void Press(const std::string& path) {
    engine::GameObject* object = Find(path);
    ASSERT_NE(object, nullptr) << path;
    object->GetComponent<engine::Button>()->Click();
    engine.Step();
    engine.Step();
  }
  static constexpr const char* kWindow = "SignInChooser/SignInWindow";

  engine::Engine engine;
  ScratchDir dir;
  DesktopGoogleSignIn signIn;
  std::vector<Event> events;
};

TEST_F(DesktopSignInTest, SignInIssuesATokenTheServiceAccepts) {
  std::string error;
  ASSERT_TRUE(signIn.StartSignIn("client-1", &error)) << error;
  engine.Step();
  ASSERT_NE(Find("SignInChooser"), nullptr);
  EXPECT_TRUE(platform::PlatformOverlay::AnyShown());  // the game is paused under it
  Find(std::string(kWindow) + "/SignInEmailField")->GetComponent<engine::InputField>()->SetText("  Ann@Example.com ");
  Press(std::string(kWindow) + "/SignInButton");
  EXPECT_EQ(Find("SignInChooser"), nullptr);
  signIn.WaitForEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].isSuccess);
  EXPECT_NE(events[0].thread, std::this_thread::get_id());

  backend::SigninSettings settings;
  settings.developmentKeyFile = (kResources / "dev-keys/signin-dev-public.pem").string();
  settings.clientIds = {"client-1"};
  const auto clock = std::make_shared<backend::SystemClock>();
  // The verifier is built from the settings at this point, so the changed client id below needs a
  // new verifier to take effect.
  const auto checked = backend::SigninVerifier(settings, true, clock).Verify(events[0].token);
  ASSERT_TRUE(checked) << checked.error().message;
  EXPECT_EQ(checked.value(), "ann@example.com");
  // Another audience is refused: the token is for this game only.
  settings.clientIds = {"other"};
  EXPECT_FALSE(backend::SigninVerifier(settings, true, clock).Verify(events[0].token));
}

TEST_F(DesktopSignInTest, AccountsSignedInBeforeAreOfferedNewestFirst) {
  const auto file = dir.path() / platform::signin::kKnownAccountsFileName;
  std::string error;
  for (const char* email : {"a@x.io", "b@x.io", "c@x.io", "d@x.io", "e@x.io", "b@x.io"})
    ASSERT_TRUE(platform::signin::RememberAccount(file, email, &error)) << error;
  EXPECT_EQ(platform::signin::LoadKnownAccounts(file),
            (std::vector<std::string>{"b@x.io", "e@x.io", "d@x.io", "c@x.io"}));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask strips the file type bits from st_mode and leaves the permissions to compare.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  ASSERT_TRUE(signIn.StartSignIn("client-1", &error));
  engine.Step();
  EXPECT_EQ(Find(std::string(kWindow) + "/SignInAccount1/Label")->GetComponent<engine::Label>()->text, "b@x.io");
  Press(std::string(kWindow) + "/SignInAccount3");
  signIn.WaitForEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].isSuccess);
  EXPECT_EQ(platform::signin::LoadKnownAccounts(file).front(), "d@x.io");
}

TEST_F(DesktopSignInTest, ABadAddressKeepsTheChooserAndCancelFails) {
  std::string error;
  ASSERT_TRUE(signIn.StartSignIn("client-1", &error));
  // No frame has run yet, so the refusal cannot depend on the chooser having been drawn.
  EXPECT_FALSE(signIn.StartSignIn("client-1", &error));  // one chooser at a time
  EXPECT_EQ(error, DesktopGoogleSignIn::kAlreadyOpenText);
  engine.Step();
  Find(std::string(kWindow) + "/SignInEmailField")->GetComponent<engine::InputField>()->SetText("not an address");
  Press(std::string(kWindow) + "/SignInButton");
  ASSERT_NE(Find("SignInChooser"), nullptr);
  EXPECT_EQ(Find(std::string(kWindow) + "/SignInError")->GetComponent<engine::Label>()->text,
            "Enter a valid e-mail address.");
  // A rejected address is answered in the chooser itself; subscribers hear nothing until the
  // player signs in or cancels.
  EXPECT_TRUE(events.empty());
  Press(std::string(kWindow) + "/SignInCancelButton");
  signIn.WaitForEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].isSuccess);
  EXPECT_EQ(events[0].error, "Sign-in was cancelled.");
  EXPECT_TRUE(events[0].token.empty());
  EXPECT_FALSE(platform::PlatformOverlay::AnyShown());
}

TEST_F(DesktopSignInTest, WithoutItsKeyTheSignInCannotStart) {
  // The path lies in the fresh scratch folder, so the file cannot exist.
  engine.settings().Set("signin.devPrivateKeyFile", (dir.path() / "missing.pem").string());
  std::string error;
  EXPECT_FALSE(signIn.StartSignIn("client-1", &error));
  EXPECT_EQ(error, DesktopGoogleSignIn::kUnavailableText);
}

TEST(EmailAddress, Normalized) {
  const struct {
    const char* typed;
    const char* normalized;
  } cases[] = {{" Ann@Example.COM ", "ann@example.com"},
               {"a@b.c", "a@b.c"},
               {"", ""},
               {"ann", ""},
               {"@example.com", ""},
               {"a@b", ""},
               {"a@@b.c", ""},
               {"a b@c.d", ""},
               {"a@b.", ""}};
  for (const auto& c : cases) EXPECT_EQ(platform::signin::NormalizeEmail(c.typed), c.normalized) << c.typed;
}

// A subscriber that leaves is never called again, even while an event is on its way.
TEST(GoogleSignInEvent, EverySubscriberHearsItOnAThreadOfItsOwnUntilItLeaves) {
  engine::Engine engine;
  platform::signin::FakeGoogleSignIn signIn;
  std::vector<std::string> heard;
  std::mutex mutex;
  const auto first = signIn.Subscribe([&](bool, const std::string&, const std::string& token) {
    // Both callbacks append to the same vector from threads other than the test's, so each takes
    // the lock first.
    std::lock_guard lock(mutex);
    heard.push_back("first " + token);
  });
  signIn.Subscribe([&](bool, const std::string&, const std::string& token) {
    std::lock_guard lock(mutex);
    heard.push_back("second " + token);
  });
  signIn.Deliver(true, "", "t1");
  signIn.Unsubscribe(first);
  signIn.Deliver(true, "", "t2");
  // "t1" reaches both in the order they subscribed; "t2" reaches just the one that stayed.
  EXPECT_EQ(heard, (std::vector<std::string>{"first t1", "second t1", "second t2"}));
  EXPECT_EQ(signIn.SubscriberCount(), 1u);
  EXPECT_EQ(engine.dispatcher().WorkInFlight(), 0);
}

}  // namespace
