/*
 * Carries a sign-in from the request to the login event. StartSignIn first makes sure that a token
 * could be issued, then opens the chooser; the chooser's callback leads to Answer, which remembers
 * the address, gets the token and raises the event. Until the chooser is up, a failure is reported
 * through the return value and `error`; after that, cancelling and failing are reported through
 * the event.
 */
#include "platform/signin/desktop_google_sign_in.h"

#include <chrono>

#include "engine/engine.h"
#include "platform/analytics/data_directory.h"
#include "platform/signin/id_token_issuer.h"
#include "platform/signin/known_accounts.h"

namespace platform::signin {

namespace {

// Empty when there is no data directory: loading then gives no accounts, and Answer skips the
// save.
std::filesystem::path KnownAccountsFile(engine::Engine& engine) {
  const auto dir = DataDirectory(engine);
  return dir.empty() ? std::filesystem::path() : dir / kKnownAccountsFileName;
}

// The service checks the token against its own clock, so this is wall-clock time.
std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

DesktopGoogleSignIn::DesktopGoogleSignIn() = default;

DesktopGoogleSignIn::~DesktopGoogleSignIn() {
  *alive_ = false;
  // The flag is cleared before the chooser is destroyed, so a callback that runs from here on
  // finds it false and does not reach this object.
  if (AccountChooser* chooser = openChooser_.get()) engine::DestroyImmediate(&chooser->gameObject());
}

bool DesktopGoogleSignIn::StartSignIn(const std::string& webClientId, std::string* error) {
  engine::Engine* engine = engine::CurrentOrNull();
  if (!engine) {
    *error = kUnavailableText;
    return false;
  }
  if (openChooser_) {
    *error = kAlreadyOpenText;
    return false;
  }
  // Checked before the chooser opens, so the player does not pick an account in vain. The exact
  // reason goes to the log and the player gets the general text.
  if (const std::string problem = IdTokenIssuerProblem(*engine); !problem.empty()) {
    engine->log().Error("Google sign-in: " + problem);
    *error = kUnavailableText;
    return false;
  }
  std::weak_ptr<bool> alive = alive_;
  // The client id is captured by value because the answer comes after this call has returned.
  auto done = [this, alive, engine, webClientId](std::optional<std::string> email) {
    if (auto living = alive.lock(); living && *living) Answer(*engine, webClientId, email);
  };
  openChooser_.Reset(AccountChooser::Show(LoadKnownAccounts(KnownAccountsFile(*engine)), std::move(done)));
  return true;
}

void DesktopGoogleSignIn::Answer(engine::Engine& engine, const std::string& webClientId,
                                 const std::optional<std::string>& email) {
  if (!email) {
    RaiseLoginEvent(&engine, false, kCancelledText, "");
    return;
  }
  std::string error;
  // A list that cannot be saved is only logged; the sign-in still goes on to its token.
  if (const auto file = KnownAccountsFile(engine); !file.empty() && !RememberAccount(file, *email, &error))
    engine.log().Error("Google sign-in: the account list was not kept: " + error);
  const auto token = IssueIdToken(engine, IdTokenClaims{webClientId, *email, UnixNow()}, &error);
  if (!token) {
    engine.log().Error("Google sign-in: " + error);
    RaiseLoginEvent(&engine, false, kUnavailableText, "");
    return;
  }
  RaiseLoginEvent(&engine, true, "", *token);
}

}  // namespace platform::signin
