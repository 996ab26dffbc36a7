// Store receipts: the validator says whether a receipt is genuine; the service credits each
// order once, to the account that bought it.
#include "backend/json_body.h"
#include "backend/receipts/account_binding.h"
#include "backend/service_core.h"

namespace backend {

namespace {

nlohmann::json Credited(const std::string& orderId, const std::string& productId) {
  return nlohmann::json{{"orderId", orderId}, {"productId", productId}};
}

}  // namespace

Result<nlohmann::json> ServiceCore::ValidateGoogleReceipt(const Call& call) {
  auto receipt = RequireText(call.body, "receipt");
  if (!receipt) return receipt.error();
  auto description = OptionalText(call.body, "description");
  if (!description) return description.error();
  auto subscription = OptionalBool(call.body, "subscription", false);
  if (!subscription) return subscription.error();
  auto order = receipts_->Validate(ReceiptClaim{*receipt, description->value_or(""), *subscription, call.account});
  if (!order) return order.error();
  // Receipts made before the store named the buyer carry no account and are credited to
  // whoever claims them first, as before.
  if (!order->obfuscatedAccountId.empty() && order->obfuscatedAccountId != ObfuscatedAccountId(call.account)) {
    return ReceiptOfAnotherAccount("This purchase was made by another account.");
  }
  // A purchase the store calls consumed is only ever a repeat: the game consumes after a credit.
  if (!order->consumed) {
    auto recorded = storage_->RecordReceiptOrder(order->orderId, call.account, order->productId, clock_->Now());
    if (!recorded) return recorded.error();
    if (*recorded == storage::WriteOutcome::Done) return Credited(order->orderId, order->productId);
  }

  // The order was credited before. When the answer to that claim was lost, the game asks
  // again: its holder gets the same success, marked as a repeat, so the game credits it once.
  auto holder = storage_->FindReceiptOrder(order->orderId);
  if (!holder) return holder.error();
  if (!*holder) return ReceiptAlreadyUsed("This purchase has already been used.");
  if ((*holder)->ownerInDate != call.account) {
    return ReceiptAlreadyUsed("This purchase has already been credited to another account.");
  }
  nlohmann::json body = Credited(order->orderId, (*holder)->productId);
  body["repeat"] = true;
  return body;
}

}  // namespace backend
