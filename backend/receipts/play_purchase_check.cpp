/*
 * Turns a claimed Play receipt into a validated order by asking the store's API about it. The
 * constructor loads the service account and checks both addresses; if a step fails, setupError_
 * holds the reason, accessToken_ stays null and Validate answers with an internal error. Otherwise
 * Validate reads the receipt locally, fetches the purchase resource through LookUp and judges its
 * state. The receipt supplies only the product and the purchase token; order id, buyer and
 * consumption come from the store's answer.
 */
#include "backend/receipts/play_purchase_check.h"

#include <httplib.h>

#include <algorithm>

#include "backend/crypto.h"
#include "backend/receipts/web_address.h"

namespace backend {

namespace {

// The store's purchase states.
constexpr int kPurchased = 0;
constexpr int kCancelled = 1;
constexpr int kPending = 2;
// Has the same value as kCancelled but belongs to another field, so the two must not be swapped.
constexpr int kConsumed = 1;  // consumptionState

// The argument completes a sentence: pass a clause without a capital or a full stop.
Error Refused(const std::string& why) { return InvalidReceipt("The receipt is not valid: " + why + "."); }

Error StoreUnavailable() { return Unavailable("The store cannot check purchases now; the purchase is checked later."); }

// A missing field and one that is not a string both read as empty, so callers need only test for
// empty.
std::string Text(const nlohmann::json& json, const char* key) {
  const auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An integer field, also when the store writes it as text; fallback when absent.
long long Number(const nlohmann::json& json, const char* key, long long fallback) {
  const auto it = json.find(key);
  if (it == json.end()) return fallback;
  if (it->is_number_integer()) return it->get<long long>();
  // Text that does not start with a number, or one too large for long long, makes std::stoll throw
  // and ends in the fallback.
  if (it->is_string()) {
    try {
      return std::stoll(it->get<std::string>());
    } catch (const std::exception&) {
    }
  }
  return fallback;
}

// The purchase record inside the receipt: the record itself, or base64 in "payload".
nlohmann::json PurchaseRecord(const std::string& receipt) {
  auto json = nlohmann::json::parse(receipt, nullptr, false);
  if (!json.is_object()) return nlohmann::json();
  const std::string payload = Text(json, "payload");
  // Without a payload the object is taken to be the bare purchase record.
  if (payload.empty()) return json;
  const auto decoded = Base64Decode(payload);
  // Bad base64 gives a null value and bad JSON a discarded one; neither is an object, so
  // ReadReceipt refuses both alike.
  return decoded ? nlohmann::json::parse(*decoded, nullptr, false) : nlohmann::json();
}

}  // namespace

PlayPurchaseCheck::PlayPurchaseCheck(ReceiptSettings settings) : settings_(std::move(settings)) {
  auto account = ServiceAccount::Load(settings_.play.serviceAccountFile);
  if (!account) {
    setupError_ = account.error().message;
    return;
  }
  // A copy, so it stays valid when account is moved from below.
  std::string tokenUrl = settings_.play.tokenUrl.empty() ? account->TokenUri() : settings_.play.tokenUrl;
  // LookUpWith dereferences the split API address without a test, so this check has to pass before
  // accessToken_ is made.
  if (!SplitWebAddress(tokenUrl) || !SplitWebAddress(settings_.play.apiBaseUrl)) {
    setupError_ = "The store's token or API address is not a web address.";
    return;
  }
  accessToken_ = std::make_unique<PlayAccessToken>(std::move(*account), std::move(tokenUrl),
                                                   std::chrono::seconds(settings_.play.timeoutSeconds));
}

PlayPurchaseCheck::~PlayPurchaseCheck() = default;

// Sorts out unusable claims before any network call. What it returns is still only the claimant's
// word; the store's answer has to confirm it.
Result<PlayPurchaseCheck::Purchase> PlayPurchaseCheck::ReadReceipt(const ReceiptClaim& claim) const {
  if (claim.subscription) return Refused("subscriptions are not sold");
  const nlohmann::json record = PurchaseRecord(claim.receipt);
  if (!record.is_object()) return Refused("it is not a store receipt");
  Purchase purchase{Text(record, "productId"), Text(record, "purchaseToken")};
  if (purchase.productId.empty() || purchase.token.empty()) return Refused("it is not a store receipt");
  if (Text(record, "packageName") != settings_.packageName) return Refused("it is for another game");
  const auto& products = settings_.products;
  if (std::find(products.begin(), products.end(), purchase.productId) == products.end())
    return Refused("the product is not sold in this game");
  return purchase;
}

// Sets status to the HTTP code, or to 0 when no answer came. LookUp needs it because 401 and 403
// yield the same error here, yet only 401 earns a second try.
Result<nlohmann::json> PlayPurchaseCheck::LookUpWith(const Purchase& purchase, const std::string& accessToken,
                                                     int& status) {
  const WebAddress api = *SplitWebAddress(settings_.play.apiBaseUrl);
  // The product and token come from the receipt text, hence the encoding before they enter the
  // path. A path in the base address is kept as a prefix.
  const std::string path = api.path + "/androidpublisher/v3/applications/" + PercentEncode(settings_.packageName) +
                           "/purchases/products/" + PercentEncode(purchase.productId) + "/tokens/" +
                           PercentEncode(purchase.token);
  httplib::Client client(api.origin);
  const std::chrono::seconds timeout(settings_.play.timeoutSeconds);
  client.set_connection_timeout(timeout);
  client.set_read_timeout(timeout);
  client.set_write_timeout(timeout);
  const auto answer = client.Get(path.c_str(), {{"Authorization", "Bearer " + accessToken}});
  status = answer ? answer->status : 0;
  if (!answer) return StoreUnavailable();
  // These codes speak about the purchase and refuse it for good; 401 and 403 below speak about the
  // server's own login and must not cost the buyer the purchase.
  if (status == 404 || status == 410 || status == 400) return Refused("the store knows no such purchase");
  if (status == 401 || status == 403) {
    return InternalError("Purchases cannot be checked now (the store refused the server's service account).");
  }
  if (status != 200) return StoreUnavailable();
  auto body = nlohmann::json::parse(answer->body, nullptr, false);
  // A 200 with an unreadable body counts as an outage, not as a refusal, so the game can ask
  // again.
  if (!body.is_object()) return StoreUnavailable();
  return body;
}

Result<nlohmann::json> PlayPurchaseCheck::LookUp(const Purchase& purchase) {
  auto token = accessToken_->Get();
  if (!token) return token.error();
  int status = 0;
  auto found = LookUpWith(purchase, *token, status);
  // A 403 is returned as it is: a new token would carry the same account's rights.
  if (status != 401) return found;
  // The cached token may have been revoked before its time: one more try with a new one.
  accessToken_->Forget();
  token = accessToken_->Get();
  if (!token) return token.error();
  // The result stands even if it is another 401, so one claim makes at most two lookups.
  return LookUpWith(purchase, *token, status);
}

Result<ValidatedReceipt> PlayPurchaseCheck::Validate(const ReceiptClaim& claim) {
  if (!accessToken_) return InternalError("Purchases cannot be checked now (" + setupError_ + ")");
  auto purchase = ReadReceipt(claim);
  if (!purchase) return purchase.error();
  auto found = LookUp(*purchase);
  if (!found) return found.error();
  const nlohmann::json& store = *found;

  // The fallback -1 matches no known state, so an answer without purchaseState is refused below
  // instead of passing as 0, purchased.
  const long long state = Number(store, "purchaseState", -1);
  // Has to come before the catch-all refusal, which would turn away a purchase that may yet be
  // paid.
  if (state == kPending) {
    return Unavailable("The store is still waiting for this payment; the purchase is credited once it is paid.");
  }
  if (state == kCancelled) return Refused("the purchase was cancelled or refunded");
  if (state != kPurchased) return Refused("the store does not call it purchased");
  // A refund leaves nothing refundable; the store may also still call the purchase made.
  if (Number(store, "refundableQuantity", 1) == 0) return Refused("the purchase was refunded");
  const std::string storeProduct = Text(store, "productId");
  // The store may leave the product out of its answer; only a different name is a mismatch.
  if (!storeProduct.empty() && storeProduct != purchase->productId) return Refused("the store names another product");

  ValidatedReceipt validated;
  validated.orderId = Text(store, "orderId");
  // Test purchases carry no order id; their token is unique and stands for it.
  if (validated.orderId.empty()) validated.orderId = "token." + Sha256Hex(purchase->token);
  validated.productId = purchase->productId;
  validated.obfuscatedAccountId = Text(store, "obfuscatedExternalAccountId");
  // An absent state reads as 0, not consumed. A consumed purchase is still returned as valid: the
  // service then records nothing and only looks for the earlier credit.
  validated.consumed = Number(store, "consumptionState", 0) == kConsumed;
  return validated;
}

}  // namespace backend
