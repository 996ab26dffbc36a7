#pragma once
// The in-app purchase service: products registered by id, a store handle once ready,
// purchases with receipts, and a listener told of every outcome.
//
//   service.Initialize(products, &listener);   // later: OnInitialized(store) or OnInitializeFailed
//   store->InitiatePurchase(id);                // later: ProcessPurchase(product) or OnPurchaseFailed
//
// Every listener call comes on the main thread, on a frame after the call that caused it. A
// ProcessPurchase answered Pending keeps the purchase (with its receipt) in the store, which
// hands it again at the next start; Complete consumes it.
// Implementations: DesktopPurchaseService (a payment sheet in the game window, signed receipts
// kept in the data directory) and FakePurchaseService (tests).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

struct Product {
  ProductDefinition definition;
  std::string localizedTitle;        // "5000 coins"
  std::string localizedPriceString;  // "$0.99"; empty when the store has no price for it
  bool availableToPurchase = false;
  std::string receipt;        // the store's receipt of the last purchase; empty: none
  std::string transactionID;  // order id of that purchase
  bool hasReceipt() const { return !receipt.empty(); }

  // A consumable known by its id only (one the store does not list).
  static Product Named(const std::string& id) {
    Product product;
    product.definition.id = id;
    return product;
  }
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
enum class PurchaseProcessingResult { Complete, Pending };

// The names as the service spells them ("UserCancelled").
std::string_view ReasonName(InitializationFailureReason reason);
std::string_view ReasonName(PurchaseFailureReason reason);
// The member named `name`; PurchasingUnavailable for a name that is none.
InitializationFailureReason InitializationFailureReasonNamed(std::string_view name);

// The store handle given once the service is ready.
class StoreController {
 public:
  virtual ~StoreController() = default;
  virtual const Product* WithID(const std::string& id) const = 0;  // null: not a registered product
  virtual std::vector<Product> all() const = 0;
  // obfuscatedAccountId names the buyer in the receipt (ObfuscatedBuyerId of buyer_id.h), so
  // that the back-end credits it to that account only; "" leaves the receipt unbound. An owned
  // non-consumable fails with DuplicateTransaction ("item already owned").
  virtual void InitiatePurchase(const std::string& id, const std::string& obfuscatedAccountId) = 0;
  void InitiatePurchase(const std::string& id) { InitiatePurchase(id, ""); }
  // Consumes a purchase that ProcessPurchase answered Pending, once the game has dealt with it.
  virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized(std::shared_ptr<StoreController> controller) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class PurchaseService {
 public:
  virtual ~PurchaseService() = default;
  // Registers the products and starts the service; the listener hears the outcome. Once.
  virtual void Initialize(std::vector<ProductDefinition> products, StoreListener* listener) = 0;
  // The listener goes away: nothing more is said to it.
  virtual void Detach(StoreListener* listener) = 0;
};

}  // namespace platform
