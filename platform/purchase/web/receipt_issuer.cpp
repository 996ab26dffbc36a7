// The browser's store receipts: the page carries no key, so the development server that served
// it makes and signs the order (POST /dev/store-receipt), naming the buyer as the desktop store
// does. The page sells packs only when that server says it may (its /web-config).
#include "platform/purchase/receipt_issuer.h"

#include "engine/engine.h"
#include "platform/backend/development_route.h"

namespace platform {

std::optional<IssuedReceipt> IssueStoreReceipt(engine::Engine& engine, const std::string& productId,
                                               const std::string& buyer, std::string* error) {
  const auto answer = platform::backend::CallDevelopmentRoute(
      engine, "/dev/store-receipt", {{"productId", productId}, {"obfuscatedAccountId", buyer}}, error);
  if (!answer) return std::nullopt;
  const auto orderId = answer->find("orderId");
  const auto receipt = answer->find("receipt");
  if (orderId == answer->end() || !orderId->is_string() || receipt == answer->end() || !receipt->is_string()) {
    *error = "/dev/store-receipt answered with no receipt";
    return std::nullopt;
  }
  return IssuedReceipt{orderId->get<std::string>(), receipt->get<std::string>()};
}

}  // namespace platform
