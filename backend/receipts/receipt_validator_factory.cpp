#include "backend/receipts/receipt_validator.h"

namespace backend {

namespace {

// Refuses every receipt with 501 until a real check of store receipts lands.
class NotImplementedReceiptValidator : public ReceiptValidator {
 public:
  Result<ValidatedReceipt> Validate(const ReceiptClaim&) override {
    return NotImplemented("Purchase validation is not available on this server yet.");
  }
};

}  // namespace

std::unique_ptr<ReceiptValidator> MakeReceiptValidator(const ReceiptSettings&) {
  return std::make_unique<NotImplementedReceiptValidator>();
}

}  // namespace backend
