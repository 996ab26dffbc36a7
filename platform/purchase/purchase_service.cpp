/*
 * Turns failure reasons into names by using the enum value as a table index, and finds an
 * initialization reason again by searching its table.
 */
#include "platform/purchase/purchase_service.h"

namespace platform {

namespace {

// Both tables must follow the order of their enums: UserCancelled has the value 4, so its name
// must stay at kPurchaseNames[4].
constexpr std::string_view kInitializationNames[] = {"PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"};
constexpr std::string_view kPurchaseNames[] = {
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown",
};

}  // namespace

std::string_view ReasonName(InitializationFailureReason reason) {
  return kInitializationNames[static_cast<int>(reason)];
}

std::string_view ReasonName(PurchaseFailureReason reason) { return kPurchaseNames[static_cast<int>(reason)]; }

InitializationFailureReason InitializationFailureReasonNamed(std::string_view name) {
  // The match is exact, including case.
  for (int i = 0; i < static_cast<int>(std::size(kInitializationNames)); ++i)
    if (kInitializationNames[i] == name) return static_cast<InitializationFailureReason>(i);
  return InitializationFailureReason::PurchasingUnavailable;
}

}  // namespace platform
