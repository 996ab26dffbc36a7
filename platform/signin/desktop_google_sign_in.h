#pragma once
// Google sign-in on a desktop: StartSignIn shows the account chooser (account_chooser.h) in
// the game window; the chosen address gets a development ID token (id_token_issuer.h: signed
// with the key that ships with the game, or in the browser by the development server), and
// the login event carries it. Cancel gives isSuccess false with kCancelledText. The addresses
// chosen are remembered for the next chooser (known_accounts.h).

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

  DesktopGoogleSignIn();
  ~DesktopGoogleSignIn() override;

  bool StartSignIn(const std::string& webClientId, std::string* error) override;

 private:
  void Answer(engine::Engine& engine, const std::string& webClientId, const std::optional<std::string>& email);

  engine::Weak<AccountChooser> openChooser_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the chooser's answer checks it
};

}  // namespace platform::signin
