/*
 * Runs a sign-in from the account dialog to the login event. StartSignIn checks for an engine, an
 * open chooser and a readable key, then shows the chooser with a callback that carries the key and
 * client id. The player's choice comes back through Answer, which remembers the address, makes the
 * token and raises the event. Failures before the chooser opens are returned to the caller; later
 * ones arrive as an event.
 */
#include "platform/signin/desktop_google_sign_in.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "platform/analytics/data_directory.h"
#include "platform/signin/id_token.h"
#include "platform/signin/known_accounts.h"

namespace platform::signin {

namespace {

std::filesystem::path KeyFile(engine::Engine& engine) {
  std::filesystem::path file = engine.settings().Get<std::string>("signin.devPrivateKeyFile", DesktopGoogleSignIn::kDefaultKeyFile);
  return file.is_absolute() ? file : engine.resources().textFolder / file;
}

// An empty path stands for no data directory; Answer then skips remembering the address.
std::filesystem::path KnownAccountsFile(engine::Engine& engine) {
  const auto dir = DataDirectory(engine);
  return dir.empty() ? std::filesystem::path() : dir / kKnownAccountsFileName;
}

// An unreadable file and an empty one both give an empty string, which StartSignIn treats as a
// missing key.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

// The service checks the token against its own clock, so this is wall-clock time.
std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

DesktopGoogleSignIn::DesktopGoogleSignIn() = default;

DesktopGoogleSignIn::~DesktopGoogleSignIn() {
  *alive_ = false;
  // Destroying the chooser runs its OnDestroy, which reports a cancel. The flag cleared above
  // makes the callback drop it, so no event is raised from a half-destroyed object; the order of
  // the two steps matters.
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
  const std::filesystem::path keyFile = KeyFile(*engine);
  // Read before the chooser opens, so a missing key is reported at once and not after the player
  // has picked an account.
  std::string keyPem = ReadText(keyFile);
  if (keyPem.empty()) {
    engine->log().Error("Google sign-in: the development key " + keyFile.string() + " cannot be read");
    *error = kUnavailableText;
    return false;
  }
  std::weak_ptr<bool> alive = alive_;
  // The callback holds the flag weakly: it does nothing if the flag is gone or false, and only
  // then is `this` left untouched.
  auto done = [this, alive, engine, webClientId, keyPem = std::move(keyPem)](std::optional<std::string> email) {
    if (auto living = alive.lock(); living && *living) Answer(*engine, webClientId, keyPem, email);
  };
  openChooser_.Reset(AccountChooser::Show(LoadKnownAccounts(KnownAccountsFile(*engine)), std::move(done)));
  return true;
}

void DesktopGoogleSignIn::Answer(engine::Engine& engine, const std::string& webClientId, const std::string& keyPem,
                                 const std::optional<std::string>& email) {
  if (!email) {
    RaiseLoginEvent(&engine, false, kCancelledText, "");
    return;
  }
  std::string error;
  // A failure here is logged and the sign-in goes on, since the list only serves the next chooser.
  if (const auto file = KnownAccountsFile(engine); !file.empty() && !RememberAccount(file, *email, &error))
    engine.log().Error("Google sign-in: the account list was not kept: " + error);
  const auto token = MakeIdToken(keyPem, IdTokenClaims{webClientId, *email, UnixNow()}, &error);
  if (!token) {
    engine.log().Error("Google sign-in: " + error);
    RaiseLoginEvent(&engine, false, kUnavailableText, "");
    return;
  }
  RaiseLoginEvent(&engine, true, "", *token);
}

}  // namespace platform::signin
