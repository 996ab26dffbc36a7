#include "backend/receipts/play_purchase_check.h"
#include "backend/receipts/receipt_validator.h"
#include "backend/receipts/store_receipt_check.h"

namespace backend {

namespace {

// A server set up without the store's key sells nothing: it says so (501) rather than failing
// every purchase as if it were broken.
class NoStoreValidator : public ReceiptValidator {
 public:
  Result<ValidatedReceipt> Validate(const ReceiptClaim&) override {
    return NotImplemented("Purchases are not set up on this server.");
  }
};

}  // namespace

std::unique_ptr<ReceiptValidator> MakeReceiptValidator(const ReceiptSettings& settings) {
  if (!settings.play.serviceAccountFile.empty()) return std::make_unique<PlayPurchaseCheck>(settings);
  if (settings.publicKeyFile.empty()) return std::make_unique<NoStoreValidator>();
  return std::make_unique<StoreReceiptCheck>(settings);
}

}  // namespace backend
