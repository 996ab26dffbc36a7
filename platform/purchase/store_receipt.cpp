/*
 * Signs an order in three steps, reading the PEM text, parsing it as an Ed25519 key and signing,
 * and stops at the first that fails. The key is loaded anew on each call, so a replaced key file
 * takes effect at the next receipt.
 */
#include "platform/purchase/store_receipt.h"

#include "backend/crypto.h"

namespace platform {

std::optional<std::string> SignStoreReceipt(const StoreOrder& order, const std::filesystem::path& privateKeyPem,
                                            std::string* error) {
  // Sets the message if the caller wants one and returns the empty result, so each step can fail
  // in one statement.
  auto fail = [error](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  const auto pem = ::backend::ReadTextFile(privateKeyPem.string());
  if (!pem) return fail("cannot read the store key " + privateKeyPem.string());
  const auto key = ::backend::Ed25519Key::FromPrivatePem(*pem);
  if (!key) return fail("the store key " + privateKeyPem.string() + " is no Ed25519 private key");
  auto receipt = ::backend::SignStoreOrder(order, *key);
  if (!receipt) return fail("signing the receipt failed");
  return receipt;
}

}  // namespace platform
