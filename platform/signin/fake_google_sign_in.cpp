/*
 * Stands in for a sign-in by recording client ids and raising login events when the test asks.
 */
#include "platform/signin/fake_google_sign_in.h"

#include "engine/engine.h"

namespace platform::signin {

bool FakeGoogleSignIn::StartSignIn(const std::string& webClientId, std::string* error) {
  if (!startError.empty()) {
    *error = startError;
    return false;
  }
  startedWith.push_back(webClientId);
  return true;
}

void FakeGoogleSignIn::Deliver(bool isSuccess, const std::string& errorMessage, const std::string& token) {
  // Without a running engine this passes null: listeners still run, just without being counted as
  // dispatcher work.
  RaiseLoginEvent(engine::CurrentOrNull(), isSuccess, errorMessage, token);
  WaitForEvents();
}

}  // namespace platform::signin
