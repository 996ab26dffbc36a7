#pragma once
// Google sign-in on a desktop: StartSignIn shows the account chooser (account_chooser.h) in
// the game window; the chosen address gets an ID token (id_token.h) signed with the
// development key that ships with the game, and the login event carries it. Cancel gives
// isSuccess false with kCancelledText. The addresses chosen are remembered for the next
// chooser (known_accounts.h).
//
// Settings: "signin.devPrivateKeyFile", the key's path (relative paths are taken from the
// game's resources folder); default "dev-keys/signin-dev-private.pem".

#include <memory>
#include <string>

#include "engine/scene/object.h"
#include "platform/signin/account_chooser.h"
#include "platform/signin/google_sign_in.h"

namespace platform::signin {

class DesktopGoogleSignIn : public GoogleSignIn {
 public:
  static constexpr const char* kCancelledText = "Sign-in was cancelled.";
  static constexpr const char* kAlreadyOpenText = "A sign-in is already in progress.";
  static constexpr const char* kUnavailableText = "Google sign-in is not available on this computer.";
  static constexpr const char* kDefaultKeyFile = "dev-keys/signin-dev-private.pem";

  DesktopGoogleSignIn();
  ~DesktopGoogleSignIn() override;

  bool StartSignIn(const std::string& webClientId, std::string* error) override;

 private:
  void Answer(engine::Engine& engine, const std::string& webClientId, const std::string& keyPem,
              const std::optional<std::string>& email);

  engine::Weak<AccountChooser> openChooser_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the chooser's answer checks it
};

}  // namespace platform::signin
