// The purchase check of the Google Play Developer API. The game's receipt is the store's
// purchase record (JSON with packageName, productId, purchaseToken; as it is, or base64 in
// "payload" as the desktop store wraps it); the server asks the store about it with
//   GET {api}/androidpublisher/v3/applications/{package}/purchases/products/{product}/tokens/{token}
// and credits only what the store calls purchased: purchaseState 0, not refunded. Pending
// purchases and a store that cannot answer are 5xx, so the game keeps them and asks again;
// cancelled, refunded, unknown and other games' purchases are refused (400).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "backend/receipts/play_access_token.h"
#include "backend/receipts/receipt_validator.h"

namespace backend {

class PlayPurchaseCheck : public ReceiptValidator {
 public:
  explicit PlayPurchaseCheck(ReceiptSettings settings);
  ~PlayPurchaseCheck() override;

  Result<ValidatedReceipt> Validate(const ReceiptClaim& claim) override;

 private:
  struct Purchase {
    std::string productId;
    std::string token;
  };
  Result<Purchase> ReadReceipt(const ReceiptClaim& claim) const;
  // The store's purchase resource; asks once more with a new access token when the store
  // refuses the cached one.
  Result<nlohmann::json> LookUp(const Purchase& purchase);
  Result<nlohmann::json> LookUpWith(const Purchase& purchase, const std::string& accessToken, int& status);

  ReceiptSettings settings_;
  std::string setupError_;  // why purchases cannot be checked, when the settings are unusable
  std::unique_ptr<PlayAccessToken> accessToken_;
};

}  // namespace backend
