// The check of a store receipt: {"payload": base64(order JSON), "signature": base64(Ed25519
// signature of the order JSON bytes)}, signed with the store's key, naming the game's package
// and a product it sells. A receipt that fails is refused as 400 "InvalidReceipt" with the
// reason; a server whose store key cannot be read answers 500, so the game keeps the purchase
// pending instead of losing it.
#pragma once

#include <memory>
#include <string>

#include "backend/receipts/receipt_validator.h"

namespace backend {

inline constexpr const char* kInvalidReceipt = "InvalidReceipt";

class StoreReceiptCheck : public ReceiptValidator {
 public:
  explicit StoreReceiptCheck(ReceiptSettings settings);
  ~StoreReceiptCheck() override;

  Result<ValidatedReceipt> Validate(const ReceiptClaim& claim) override;

 private:
  struct Key;
  ReceiptSettings settings_;
  std::unique_ptr<Key> key_;  // null when the key file is unreadable
  std::string keyError_;
};

}  // namespace backend
