#include "backend/receipts/receipt_validator.h"
#include "backend/receipts/store_receipt_check.h"

namespace backend {

std::unique_ptr<ReceiptValidator> MakeReceiptValidator(const ReceiptSettings& settings) {
  return std::make_unique<StoreReceiptCheck>(settings);
}

}  // namespace backend
