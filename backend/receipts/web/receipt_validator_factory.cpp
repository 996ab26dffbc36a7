// The browser build's back-end: the desktop store's signed receipts, or none; the real store's
// purchase check is the server's, which the page reaches over its own address.
#include "backend/receipts/no_store_validator.h"
#include "backend/receipts/receipt_validator.h"
#include "backend/receipts/store_receipt_check.h"

namespace backend {

std::unique_ptr<ReceiptValidator> MakeReceiptValidator(const ReceiptSettings& settings) {
  if (settings.publicKeyFile.empty()) return std::make_unique<NoStoreValidator>();
  return std::make_unique<StoreReceiptCheck>(settings);
}

}  // namespace backend
