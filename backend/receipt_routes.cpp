// Store receipts: the validator says whether a receipt is genuine; the service accepts each
// order once.
#include "backend/json_body.h"
#include "backend/service_core.h"

namespace backend {

// The order of the steps matters: the receipt is validated first and its order id recorded second,
// so a refused receipt never uses up an order id.
Result<nlohmann::json> ServiceCore::ValidateGoogleReceipt(const Call& call) {
  auto receipt = RequireText(call.body, "receipt");
  if (!receipt) return receipt.error();
  auto description = OptionalText(call.body, "description");
  if (!description) return description.error();
  auto subscription = OptionalBool(call.body, "subscription", false);
  if (!subscription) return subscription.error();
  // An absent description is passed on as empty text and an absent subscription flag as false.
  auto order = receipts_->Validate(ReceiptClaim{*receipt, description->value_or(""), *subscription, call.account});
  if (!order) return order.error();
  auto recorded = storage_->RecordReceiptOrder(order->orderId, call.account, order->productId, clock_->Now());
  if (!recorded) return recorded.error();
  // Recording and the test for an earlier use are one storage call, whose outcome alone decides
  // whether the purchase is accepted.
  if (*recorded == storage::WriteOutcome::Duplicate) {
    return ReceiptAlreadyUsed("This purchase has already been credited.");
  }
  return nlohmann::json{{"orderId", order->orderId}, {"productId", order->productId}};
}

}  // namespace backend
