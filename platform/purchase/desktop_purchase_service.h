#pragma once
// The purchase service on a desktop: a store that really sells, with test money.
//   - Products and prices: each registered product is priced from the price list (settings
//     "store.priceListFile", default resources/store-prices.json; price_list.h). A product the
//     list lacks is not available.
//   - Buying shows the payment sheet (payment_sheet.h). Buy gets a receipt shaped like a
//     store's order record, signed with the store's development key (receipt_issuer.h: by the
//     game on the desktop, by the development server in the browser). Cancel fails the
//     purchase with UserCancelled. Empty file settings take the defaults.
//   - Receipts are kept in the data directory (purchase_ledger.h): the last one of each
//     product answers hasReceipt after a restart; purchases answered Pending are handed to the
//     listener again at the next start, until confirmed.
//   - "store.failInitialization": a reason name ("PurchasingUnavailable", "AppNotKnown", ...)
//     makes initialisation fail with it, as a phone without the store app would.
// The listener is called on the main thread, through the engine's dispatcher.

#include <memory>

#include "platform/purchase/purchase_service.h"

namespace platform {

class DesktopPurchaseService : public PurchaseService {
 public:
  static constexpr const char* kLedgerPath = "store/purchases.json";  // in the data directory

  DesktopPurchaseService();
  ~DesktopPurchaseService() override;

  void Initialize(std::vector<ProductDefinition> products, StoreListener* listener) override;
  void Detach(StoreListener* listener) override;

 private:
  struct State;
  class Controller;
  std::shared_ptr<State> state_;
};

}  // namespace platform
