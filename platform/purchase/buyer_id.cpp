#include "platform/purchase/buyer_id.h"

#include "backend/receipts/account_binding.h"

namespace platform {

std::string ObfuscatedBuyerId(const std::string& accountInDate) {
  return accountInDate.empty() ? std::string() : backend::ObfuscatedAccountId(accountInDate);
}

}  // namespace platform
