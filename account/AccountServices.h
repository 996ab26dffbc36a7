#pragma once
// The platform services the account screens use, one of each for the whole program: the
// Google sign-in (the desktop account chooser unless another is installed) and the share
// sheet (the desktop clipboard one unless another is installed). Tests install fakes; the
// app lets go of them at the end of a run, before its engine goes. Main thread only.

#include <memory>
#include <string>

namespace platform::signin {
class GoogleSignIn;
}
namespace platform::share {
class ShareSheet;
}

class AccountServices {
 public:
  static std::shared_ptr<platform::signin::GoogleSignIn> GoogleSignIn();
  static void SetGoogleSignIn(std::shared_ptr<platform::signin::GoogleSignIn> service);  // null: the desktop one
  static std::shared_ptr<platform::share::ShareSheet> ShareSheet();
  static void SetShareSheet(std::shared_ptr<platform::share::ShareSheet> sheet);  // null: the desktop one

  // The OAuth client id of the game's Google project (setting "signin.webClientId").
  static std::string GoogleWebClientId();
  // Whether the game offers Google sign-in (the setting "signin.offered"): not where no
  // sign-in can be made, as in the browser build, which carries no signing key.
  static bool GoogleSignInOffered();
};
