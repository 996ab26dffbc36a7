// Checks a store receipt before the game credits a purchase. The service keeps the replay
// guard (an order id is accepted once, in storage); a validator only says whether the receipt
// is genuine and what it buys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/result.h"

namespace backend {

// The store's purchase check on the Google Play Developer API (play_purchase_check.h).
struct PlaySettings {
  std::string serviceAccountFile;  // JSON key of the service account: client_email, private_key, token_uri
  std::string apiBaseUrl = "https://androidpublisher.googleapis.com";
  std::string tokenUrl;  // the OAuth token endpoint; empty: the key file's token_uri
  int timeoutSeconds = 10;
};

struct ReceiptSettings {
  std::string publicKeyFile;          // PEM of the desktop store's signing key (development)
  std::string packageName;            // the game's package, which a receipt must name
  std::vector<std::string> products;  // product ids the game sells
  PlaySettings play;                  // used when play.serviceAccountFile is set
  // The private half of publicKeyFile: berrimax-server --dev signs the browser page's receipts.
  std::string developmentSigningKeyFile;
};

struct ReceiptClaim {
  std::string receipt;  // the store's receipt text
  std::string description;
  bool subscription = false;
  std::string accountInDate;  // who claims it
};

struct ValidatedReceipt {
  std::string orderId;
  std::string productId;
  std::string obfuscatedAccountId;  // the buyer as the store recorded it; empty on older receipts
  bool consumed = false;            // the game used it up already: only a repeat of a credit
};

class ReceiptValidator {
 public:
  virtual ~ReceiptValidator() = default;
  // The order, or 400 "InvalidReceipt" (InvalidReceipt() of error.h) with a message that says
  // why. A store that cannot answer now is a 5xx, never a refusal, so the game keeps the
  // purchase and asks again. Called from many request threads at once.
  virtual Result<ValidatedReceipt> Validate(const ReceiptClaim& claim) = 0;
};

// The validator for these settings: the Play purchase check when a service account is set
// (play_purchase_check.h), else the desktop store's Ed25519 signature (store_receipt_check.h).
std::unique_ptr<ReceiptValidator> MakeReceiptValidator(const ReceiptSettings& settings);

}  // namespace backend
