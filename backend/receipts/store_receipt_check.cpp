/*
 * Verifies a desktop-store receipt with an Ed25519 public key, without any network call, and
 * extracts its order. The constructor reads the key once; if that fails, keyError_ holds the
 * reason, key_ stays null and Validate answers with an internal error. Validate checks the
 * signature over the decoded payload bytes and only then parses them, so no order field is used
 * before the signature has matched. It changes no member, and each call has its own digest
 * context.
 */
#include "backend/receipts/store_receipt_check.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

namespace backend {

namespace {

Error Refused(const std::string& why) { return InvalidReceipt("The receipt is not valid: " + why + "."); }

// Strict base64 with padding; nothing for anything else.
std::optional<std::string> DecodeBase64(const std::string& text) {
  // The tests below look at the last two characters and EVP_DecodeBlock works on groups of four,
  // so empty or uneven text has to leave here.
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  // Tested here because EVP_DecodeBlock itself skips blanks around the text.
  const bool alphabet = std::all_of(
      text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '/' || c == '='; });
  const auto firstPad = text.find('=');
  // Padding may only be the last one or two characters: "QUI=" and "QQ==" pass, "Q===" and "QQ=A"
  // do not.
  if (!alphabet || (firstPad != std::string::npos && firstPad < text.size() - 2) ||
      (firstPad == text.size() - 2 && text.back() != '='))
    return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" decodes to three, and removing two leaves
  // "A".
  const auto padding = static_cast<std::size_t>(std::count(text.end() - 2, text.end(), '='));
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

std::string Text(const nlohmann::json& json, const char* key) {
  const auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Owns the OpenSSL key and must not be copied, or pkey would be freed twice.
struct StoreReceiptCheck::Key {
  EVP_PKEY* pkey = nullptr;
  ~Key() { EVP_PKEY_free(pkey); }
};

StoreReceiptCheck::StoreReceiptCheck(ReceiptSettings settings) : settings_(std::move(settings)) {
  FILE* file = std::fopen(settings_.publicKeyFile.c_str(), "rb");
  if (!file) {
    keyError_ = "cannot read the store key " + settings_.publicKeyFile;
    return;
  }
  EVP_PKEY* pkey = PEM_read_PUBKEY(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  // Null (no readable public key) and a key of another type share this way out, as EVP_PKEY_free
  // accepts null.
  if (!pkey || EVP_PKEY_id(pkey) != EVP_PKEY_ED25519) {
    EVP_PKEY_free(pkey);
    keyError_ = "the store key " + settings_.publicKeyFile + " is no Ed25519 public key";
    return;
  }
  key_ = std::make_unique<Key>();
  key_->pkey = pkey;
}

// Has to stay below the definition of Key, because destroying key_ needs the complete type.
StoreReceiptCheck::~StoreReceiptCheck() = default;

Result<ValidatedReceipt> StoreReceiptCheck::Validate(const ReceiptClaim& claim) {
  if (!key_) return InternalError("Purchases cannot be checked now (" + keyError_ + ").");
  if (claim.subscription) return Refused("subscriptions are not sold");

  const auto receipt = nlohmann::json::parse(claim.receipt, nullptr, false);
  if (!receipt.is_object()) return Refused("it is not a store receipt");
  const auto payload = DecodeBase64(Text(receipt, "payload"));
  const auto signature = DecodeBase64(Text(receipt, "signature"));
  if (!payload || !signature) return Refused("it is not a store receipt");

  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Ed25519 does its own hashing, so no digest is named and the message is verified in one call.
  // Only 1 means a match; a mismatch gives 0 and errors may be negative, hence the comparison.
  const bool genuine =
      context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key_->pkey) == 1 &&
      EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                       reinterpret_cast<const unsigned char*>(payload->data()), payload->size()) == 1;
  EVP_MD_CTX_free(context);
  if (!genuine) return Refused("the store's signature does not match");

  const auto order = nlohmann::json::parse(*payload, nullptr, false);
  if (!order.is_object()) return Refused("the order record is unreadable");
  // The buyer may be empty. The consumed flag keeps its default, false, so the service tries to
  // record the order and finds repeats there.
  ValidatedReceipt validated{Text(order, "orderId"), Text(order, "productId"), Text(order, "obfuscatedAccountId")};
  if (validated.orderId.empty() || validated.productId.empty()) return Refused("the order record is incomplete");
  // A matching signature proves only who signed the order; this and the product test keep out
  // orders made for something else.
  if (Text(order, "packageName") != settings_.packageName) return Refused("it is for another game");
  const auto& products = settings_.products;
  if (std::find(products.begin(), products.end(), validated.productId) == products.end())
    return Refused("the product is not sold in this game");
  return validated;
}

}  // namespace backend
