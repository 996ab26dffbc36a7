/*
 * Stands in for a store in tests: it records what the game asks for and lets the test decide each
 * outcome. Initialize only stores the products and the listener; nothing is answered until the
 * test calls Ready or FailToStart. InitiatePurchase likewise just notes the request, and Pay or
 * Fail then delivers the result directly, within the call.
 */
#include "platform/purchase/fake_purchase_service.h"

#include <algorithm>

namespace platform {

class FakePurchaseService::Controller : public StoreController {
 public:
  // Holds a plain reference, so the fake must outlive each controller it hands out.
  explicit Controller(FakePurchaseService& fake) : fake_(fake) {}
  const Product* WithID(const std::string& id) const override { return fake_.product(id); }
  std::vector<Product> all() const override { return fake_.products_; }
  void InitiatePurchase(const std::string& id, const std::string& obfuscatedAccountId) override {
    fake_.purchasesStarted.push_back(id);
    fake_.buyersGiven.push_back(obfuscatedAccountId);
  }
  void ConfirmPendingPurchase(const Product& product) override { fake_.confirmed.push_back(product.transactionID); }

 private:
  FakePurchaseService& fake_;
};

void FakePurchaseService::Initialize(std::vector<ProductDefinition> products, StoreListener* theListener) {
  registered = products;
  listener = theListener;
}

void FakePurchaseService::Detach(StoreListener* theListener) {
  if (listener == theListener) listener = nullptr;
}

void FakePurchaseService::Ready() {
  // Rebuilt from `registered` on each call, so prices and owned ids must be set beforehand.
  // Receipts given by Pay are dropped here unless the id is also in `owned`, and pointers from
  // WithID no longer hold.
  products_.clear();
  for (const auto& definition : registered) {
    Product product;
    product.definition = definition;
    if (auto price = prices.find(definition.id); price != prices.end()) {
      product.localizedPriceString = price->second;
      product.availableToPurchase = true;
    }
    if (std::find(owned.begin(), owned.end(), definition.id) != owned.end()) product.receipt = "owned-" + definition.id;
    products_.push_back(product);
  }
  if (listener) listener->OnInitialized(std::make_shared<Controller>(*this));
}

void FakePurchaseService::FailToStart(InitializationFailureReason reason) {
  if (listener) listener->OnInitializeFailed(reason);
}

PurchaseProcessingResult FakePurchaseService::Pay(const std::string& id, const std::string& receipt) {
  // Needs no earlier InitiatePurchase, and an id that is not listed is delivered by name.
  Product delivered = product(id) ? *product(id) : Product::Named(id);
  // Counts even when the test gives its own receipt, so order ids do not repeat: a first Pay
  // without one yields "receipt-1" and "order-1", a second with "abc" yields "abc" and "order-2".
  ++receipts_;
  delivered.receipt = receipt.empty() ? "receipt-" + std::to_string(receipts_) : receipt;
  delivered.transactionID = "order-" + std::to_string(receipts_);
  for (auto& p : products_)
    if (p.definition.id == id) p.receipt = delivered.receipt, p.transactionID = delivered.transactionID;
  // With no listener the purchase counts as unanswered, hence Pending.
  return listener ? listener->ProcessPurchase(delivered) : PurchaseProcessingResult::Pending;
}

void FakePurchaseService::Fail(const std::string& id, PurchaseFailureReason reason) {
  const Product* known = product(id);
  if (listener) listener->OnPurchaseFailed(known ? *known : Product::Named(id), reason);
}

void FakePurchaseService::Own(const std::string& id) {
  // Remembered for the next Ready, while the loop marks products already listed, so it works
  // before or after Ready.
  owned.push_back(id);
  for (auto& p : products_)
    if (p.definition.id == id) p.receipt = "owned-" + id;
}

const Product* FakePurchaseService::product(const std::string& id) const {
  auto it = std::find_if(products_.begin(), products_.end(), [&](const Product& p) { return p.definition.id == id; });
  return it == products_.end() ? nullptr : &*it;
}

}  // namespace platform
