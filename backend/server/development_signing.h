#pragma once
// What berrimax-server signs with --dev for the browser page, which carries no key: the same
// ID tokens and store receipts the desktop game's stand-ins sign with the development keys it
// carries, so the page can show the account chooser and the payment sheet.
//   POST /dev/id-token       {"email", "audience"}                -> {"idToken"}
//   POST /dev/store-receipt  {"productId", "obfuscatedAccountId"} -> {"receipt", "orderId"}
// The receipt names the buyer the game gives (account_binding.h), as the desktop store's does,
// so only that account can claim it. Bad input is a 400 that names the field; a route whose key
// the config does not name is a 503. The keys come from the config
// (signin.developmentSigningKeyFile, receipts.developmentSigningKeyFile), checked at start by
// startup_checks.cpp, and are never logged. Without --dev the server makes none of this, and
// these paths are the service's 404.

#include <optional>
#include <string>

#include "backend/config.h"
#include "backend/crypto.h"
#include "backend/request.h"

namespace backend::server {

class DevelopmentSigning {
 public:
  explicit DevelopmentSigning(const ServiceConfig& config);

  // Both keys are there: the page may offer the chooser and the payment sheet.
  bool Complete() const { return signinKey_.has_value() && storeKey_.has_value(); }

  // The answer to a request on one of the two paths; nullopt for any other path.
  std::optional<Response> Answer(const Request& request) const;

 private:
  Response IdToken(const std::string& body) const;
  Response StoreReceipt(const std::string& body) const;

  SigninSettings signin_;
  ReceiptSettings receipts_;
  std::optional<Ed25519Key> signinKey_;
  std::optional<Ed25519Key> storeKey_;
};

}  // namespace backend::server
