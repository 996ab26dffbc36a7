/*
 * Answers the two development paths by checking a JSON body and signing what it asks for. Answer
 * picks the path and the method, then IdToken or StoreReceipt validates the fields in turn and
 * stops at the first bad one with an error response. The settings and keys are copied or loaded
 * once in the constructor, and the request methods are const, so nothing changes between calls.
 */
#include "backend/server/development_signing.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "backend/clock.h"
#include "backend/email_address.h"
#include "backend/error.h"
#include "backend/receipts/store_order.h"
#include "backend/signin_token.h"

namespace backend::server {

namespace {

using nlohmann::json;

constexpr const char* kIdTokenPath = "/dev/id-token";
constexpr const char* kStoreReceiptPath = "/dev/store-receipt";
constexpr long long kTokenLifetimeSeconds = 3600;  // as the desktop chooser's tokens
constexpr const char* kGamePackage = "com.vantrel.berrimax";

// An empty name, an unreadable file and a PEM that does not parse all end as nullopt; the routes
// then answer that the key is missing.
std::optional<Ed25519Key> LoadKey(const std::string& file) {
  if (file.empty()) return std::nullopt;
  auto pem = ReadTextFile(file);
  if (!pem) return std::nullopt;
  auto key = Ed25519Key::FromPrivatePem(*pem);
  if (!key) return std::nullopt;
  return *key;
}

Response Refused(const Error& error) { return ErrorResponse(error); }

Response Json(const json& body) {
  Response response;
  response.body = body.dump();
  return response;
}

// The body's field as text: "" when absent, nullopt when it is there but no string.
std::optional<std::string> TextField(const json& body, const char* name) {
  const auto found = body.find(name);
  // JSON null counts as absent, so an optional field may be sent as null.
  if (found == body.end() || found->is_null()) return std::string();
  if (!found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Lowercase hex only: the same digits in uppercase are refused.
bool IsObfuscatedAccountId(const std::string& text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

DevelopmentSigning::DevelopmentSigning(const ServiceConfig& config)
    : signin_(config.signin),
      receipts_(config.receipts),
      signinKey_(LoadKey(config.signin.developmentSigningKeyFile)),
      storeKey_(LoadKey(config.receipts.developmentSigningKeyFile)) {}

std::optional<Response> DevelopmentSigning::Answer(const Request& request) const {
  const bool idToken = request.path == kIdTokenPath;
  // nullopt tells the caller that the path is not one of these two, so it can go on to the other
  // routes.
  if (!idToken && request.path != kStoreReceiptPath) return std::nullopt;
  if (request.method != "POST") return Refused(MethodNotAllowed("This address takes only POST."));
  return idToken ? IdToken(request.body) : StoreReceipt(request.body);
}

Response DevelopmentSigning::IdToken(const std::string& text) const {
  if (!signinKey_) return Refused(Unavailable("No development sign-in key (signin.developmentSigningKeyFile)."));
  // With exceptions turned off, text that is not JSON parses to a discarded value, which
  // is_object() rejects along with arrays and plain values.
  const json body = json::parse(text, nullptr, false);
  if (!body.is_object()) return Refused(BadParameter("The body is not a JSON object."));
  const auto typed = TextField(body, "email");
  // A missing email, one that is not a string and one that normalizes to nothing all meet in the
  // empty string, so one test refuses them.
  const std::string email = typed ? NormalizeEmail(*typed) : "";
  if (email.empty()) return Refused(BadParameter("email is not an e-mail address."));
  const auto audience = TextField(body, "audience");
  if (!audience || audience->empty()) return Refused(BadParameter("audience must be the game's web client id."));
  // The audience is not empty here, so it cannot match a webClientId that was left empty.
  const bool audienceKnown = Contains(signin_.clientIds, *audience) || *audience == signin_.webClientId;
  // With no client id configured at all, any audience that is not empty is accepted.
  if ((!signin_.clientIds.empty() || !signin_.webClientId.empty()) && !audienceKnown)
    return Refused(BadParameter("audience is not a client id this server takes."));
  const long long now = ToUnixSeconds(SystemClock().Now());
  // The last two values are the start and the end of the token's life: issued at 1000, it ends at
  // 4600.
  const SigninClaims claims{signin_.developmentIssuer, *audience, email, now, now + kTokenLifetimeSeconds};
  return Json({{"idToken", MakeSigninToken(claims, *signinKey_)}});
}

Response DevelopmentSigning::StoreReceipt(const std::string& text) const {
  if (!storeKey_) return Refused(Unavailable("No development store key (receipts.developmentSigningKeyFile)."));
  const json body = json::parse(text, nullptr, false);
  if (!body.is_object()) return Refused(BadParameter("The body is not a JSON object."));
  const auto product = TextField(body, "productId");
  if (!product || product->empty()) return Refused(BadParameter("productId must name a product."));
  // An empty product list means no restriction, not that nothing is for sale.
  if (!receipts_.products.empty() && !Contains(receipts_.products, *product))
    return Refused(BadParameter("productId is not a product the game sells."));
  const auto buyer = TextField(body, "obfuscatedAccountId");
  // The buyer is optional: an empty one passes and leaves the order without an account, but
  // anything else must have the full form.
  if (!buyer || (!buyer->empty() && !IsObfuscatedAccountId(*buyer)))
    return Refused(BadParameter("obfuscatedAccountId is not an obfuscated account id (64 hex digits)."));
  StoreOrder order = NewStoreOrder(receipts_.packageName.empty() ? kGamePackage : receipts_.packageName, *product);
  // Must be set before signing, since the signature covers the order as it stands then.
  order.obfuscatedAccountId = *buyer;
  const auto receipt = SignStoreOrder(order, *storeKey_);
  if (!receipt) return Refused(InternalError("The receipt could not be signed."));
  return Json({{"receipt", *receipt}, {"orderId", order.orderId}});
}

}  // namespace backend::server
