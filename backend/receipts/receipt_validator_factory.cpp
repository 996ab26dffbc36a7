/*
 * Picks the receipt check by which key file the settings name: a service account wins over a
 * public key, and with neither every purchase is answered as not implemented.
 */
#include "backend/receipts/no_store_validator.h"
#include "backend/receipts/play_purchase_check.h"
#include "backend/receipts/receipt_validator.h"
#include "backend/receipts/store_receipt_check.h"

namespace backend {

std::unique_ptr<ReceiptValidator> MakeReceiptValidator(const ReceiptSettings& settings) {
  if (!settings.play.serviceAccountFile.empty()) return std::make_unique<PlayPurchaseCheck>(settings);
  if (settings.publicKeyFile.empty()) return std::make_unique<NoStoreValidator>();
  return std::make_unique<StoreReceiptCheck>(settings);
}

}  // namespace backend
