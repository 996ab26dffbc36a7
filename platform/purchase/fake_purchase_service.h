#pragma once
// A purchase service for tests: the test decides when it is ready, what a product costs,
// and how each purchase ends; listener calls happen at once, inside those calls.
//
//   auto store = std::make_shared<FakePurchaseService>();
//   store->prices["coin1"] = "$0.99";
//   ...purchaser initialises...
//   store->Ready();                         // OnInitialized
//   ...purchaser buys "coin1"...
//   store->Pay("coin1");                     // ProcessPurchase with a receipt "receipt-1"
//   store->Fail("coin1", PurchaseFailureReason::UserCancelled);

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/purchase/purchase_service.h"

namespace platform {

class FakePurchaseService : public PurchaseService {
 public:
  std::map<std::string, std::string> prices;  // id -> price text; unlisted: unavailable
  std::vector<ProductDefinition> registered;  // as given to Initialize
  std::vector<std::string> purchasesStarted;  // ids given to InitiatePurchase, in order
  std::vector<std::string> buyersGiven;       // the obfuscated account id given with each
  std::vector<std::string> confirmed;         // order ids confirmed after a Pending answer
  StoreListener* listener = nullptr;

  void Initialize(std::vector<ProductDefinition> products, StoreListener* theListener) override;
  void Detach(StoreListener* theListener) override;

  void Ready();  // OnInitialized with the registered products
  void FailToStart(InitializationFailureReason reason);
  // ProcessPurchase of `id` with a fresh receipt (or `receipt` when given); its answer.
  PurchaseProcessingResult Pay(const std::string& id, const std::string& receipt = "");
  void Fail(const std::string& id, PurchaseFailureReason reason);
  // Marks `id` as holding a receipt, as if bought in an earlier run (also before Ready).
  void Own(const std::string& id);
  std::vector<std::string> owned;
  const Product* product(const std::string& id) const;

 private:
  class Controller;
  std::vector<Product> products_;
  int receipts_ = 0;
};

}  // namespace platform
