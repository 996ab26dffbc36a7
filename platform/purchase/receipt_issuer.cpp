/*
 * Builds an order for one product, puts the buyer in it and has it signed with a key file chosen
 * by the settings. The order exists only during the call; the caller gets its id and the signed
 * text.
 */
#include "platform/purchase/receipt_issuer.h"

#include <filesystem>

#include "engine/engine.h"
#include "platform/purchase/store_receipt.h"

namespace platform {

namespace {

constexpr const char* kDefaultPackage = "com.vantrel.berrimax";
constexpr const char* kDefaultKeyFile = "dev-keys/store-dev-private.pem";

}  // namespace

std::optional<IssuedReceipt> IssueStoreReceipt(engine::Engine& engine, const std::string& productId,
                                               const std::string& buyer, std::string* error) {
  StoreOrder order = NewStoreOrder(engine.settings().Get<std::string>("store.packageName", kDefaultPackage), productId);
  // Must precede signing, because the receipt is made from the order as it stands then.
  order.obfuscatedAccountId = buyer;
  const auto setting = engine.settings().Get<std::string>("store.privateKeyFile", "");
  // A configured path is used as given, so a relative one resolves against the working directory,
  // not the resource folder.
  const std::filesystem::path keyFile =
      setting.empty() ? engine.resources().textFolder / kDefaultKeyFile : std::filesystem::path(setting);
  auto receipt = SignStoreReceipt(order, keyFile, error);
  if (!receipt) return std::nullopt;
  return IssuedReceipt{order.orderId, std::move(*receipt)};
}

}  // namespace platform
