#pragma once
// Where the desktop store's payment sheet gets the signed receipt of a purchase just bought
// (store_receipt.h). On the desktop the game signs it with the store's key ("store.privateKeyFile",
// default the development key resources/dev-keys/store-dev-private.pem) for the package
// "store.packageName". The browser page carries no key: there the development server that
// served it makes and signs the order (web/receipt_issuer.cpp, over development_route.h).

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace platform {

struct IssuedReceipt {
  std::string orderId;
  std::string receipt;  // the receipt text the back-end checks
};

// The receipt of `productId` bought by `buyer` (buyer_id.h; "" for none), or nullopt with
// `error` set (for the log). In the browser it waits for the server's answer.
std::optional<IssuedReceipt> IssueStoreReceipt(engine::Engine& engine, const std::string& productId,
                                               const std::string& buyer, std::string* error);

}  // namespace platform
