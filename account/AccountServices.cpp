/*
 * Keeps the two services in file-level pointers, and a getter that finds its pointer empty builds
 * the desktop version then. A setter swaps only the pointer: later calls see the replacement,
 * while a caller still holding the old shared_ptr keeps that object alive. The sign-in settings
 * are read afresh on each call.
 */
#include "account/AccountServices.h"

#include "engine/engine.h"
#include "platform/share/desktop_share_sheet.h"
#include "platform/signin/desktop_google_sign_in.h"

namespace {
std::shared_ptr<platform::signin::GoogleSignIn> signIn;
std::shared_ptr<platform::share::ShareSheet> shareSheet;
constexpr const char* kDefaultWebClientId = "berrimax-desktop.apps.berrimax.local";
}  // namespace

std::shared_ptr<platform::signin::GoogleSignIn> AccountServices::GoogleSignIn() {
  // Test and assignment take no lock, so concurrent first calls could race.
  if (!signIn) signIn = std::make_shared<platform::signin::DesktopGoogleSignIn>();
  return signIn;
}

void AccountServices::SetGoogleSignIn(std::shared_ptr<platform::signin::GoogleSignIn> service) {
  signIn = std::move(service);
}

std::shared_ptr<platform::share::ShareSheet> AccountServices::ShareSheet() {
  if (!shareSheet) shareSheet = std::make_shared<platform::share::DesktopShareSheet>();
  return shareSheet;
}

void AccountServices::SetShareSheet(std::shared_ptr<platform::share::ShareSheet> sheet) {
  shareSheet = std::move(sheet);
}

bool AccountServices::GoogleSignInOffered() { return engine::Current().settings().Get<bool>("signin.offered", true); }

std::string AccountServices::GoogleWebClientId() {
  return engine::Current().settings().Get<std::string>("signin.webClientId", kDefaultWebClientId);
}
