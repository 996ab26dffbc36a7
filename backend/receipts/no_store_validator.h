#pragma once
// The receipt check of a server set up without any store: it sells nothing and says so (501)
// rather than failing every purchase as if it were broken.

#include "backend/error.h"
#include "backend/receipts/receipt_validator.h"

namespace backend {

class NoStoreValidator : public ReceiptValidator {
 public:
  Result<ValidatedReceipt> Validate(const ReceiptClaim&) override {
    return NotImplemented("Purchases are not set up on this server.");
  }
};

}  // namespace backend
