// Checks a store receipt before the game credits a purchase. The service keeps the replay
// guard (an order id is accepted once, in storage); a validator only says whether the receipt
// is genuine and what it buys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/result.h"

namespace backend {

struct ReceiptSettings {
  std::string publicKeyFile;          // PEM of the store's signing key
  std::string packageName;            // the game's package, which a receipt must name
  std::vector<std::string> products;  // product ids the game sells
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
};

class ReceiptValidator {
 public:
  virtual ~ReceiptValidator() = default;
  // The order, or 400 "InvalidReceipt" with a message that says why.
  virtual Result<ValidatedReceipt> Validate(const ReceiptClaim& claim) = 0;
};

// The validator for these settings: the store's Ed25519 signature, the package, the product
// (store_receipt_check.h).
std::unique_ptr<ReceiptValidator> MakeReceiptValidator(const ReceiptSettings& settings);

}  // namespace backend
