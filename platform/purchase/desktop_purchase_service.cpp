/*
 * Runs a store inside the game: it prices the registered products, sells them through a payment
 * sheet and keeps the receipts in a ledger on disk. Initialize loads prices and ledger, then posts
 * the listener its controller, followed by the purchases still pending. A purchase goes from the
 * controller to the sheet, then to a signed receipt, the saved ledger and at last the listener; it
 * leaves the pending list when the listener answers Complete or confirms it later. The service and
 * its controllers share one State, and listener calls are posted rather than made directly.
 */
#include "platform/purchase/desktop_purchase_service.h"

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "platform/analytics/data_directory.h"
#include "platform/purchase/payment_sheet.h"
#include "platform/purchase/price_list.h"
#include "platform/purchase/purchase_ledger.h"
#include "platform/purchase/receipt_issuer.h"

namespace platform {

namespace {

// An absent setting and an empty one both give the fallback in the text folder. A value that is
// set is used as it stands, not looked up under that folder.
std::filesystem::path SettingPath(engine::Engine& engine, const std::string& key, const std::string& fallback) {
  const auto value = engine.settings().Get<std::string>(key, "");
  return value.empty() ? engine.resources().textFolder / fallback : std::filesystem::path(value);
}

}  // namespace

// Owned by the service and by each controller given out. Posted jobs and the open sheet hold only
// weak pointers, so they do nothing once those owners are gone.
struct DesktopPurchaseService::State {
  StoreListener* listener = nullptr;
  std::vector<Product> products;
  PurchaseLedger ledger;
  std::filesystem::path ledgerFile;  // empty: nothing is kept (no data directory)
  bool sheetOpen = false;

  // Null for an id that was not registered. The pointer leads into `products`, so it must not be
  // kept while that vector may still grow.
  Product* Find(const std::string& id) {
    auto it = std::find_if(products.begin(), products.end(), [&](const Product& p) { return p.definition.id == id; });
    return it == products.end() ? nullptr : &*it;
  }

  void SaveLedger() {
    if (ledgerFile.empty()) return;
    std::string error;
    // A failed save is only logged: the purchase goes on from memory, but a restart would not find
    // it.
    if (!ledger.Save(ledgerFile, &error)) engine::Current().log().Error("Store: receipts not kept: " + error);
  }

  // Touches only the pending list; the entry in `owned` stays, so the product still has its
  // receipt after a restart. Confirming the same order twice finds nothing the second time and
  // writes no file.
  void Consume(const std::string& orderId) {
    auto& pending = ledger.pending;
    const auto before = pending.size();
    std::erase_if(pending, [&](const HeldReceipt& held) { return held.orderId == orderId; });
    if (pending.size() != before) SaveLedger();
  }

  // Hands a purchase to the listener on a later frame; consumed when answered Complete.
  static void Deliver(const std::shared_ptr<State>& self, const HeldReceipt& held) {
    std::weak_ptr<State> weak = self;
    engine::Current().dispatcher().Post([weak, held] {
      auto state = weak.lock();
      // The listener is looked up when the job runs, not when it was posted. If it has detached by
      // then, the purchase simply stays pending in the ledger.
      if (!state || !state->listener) return;
      Product* product = state->Find(held.productId);
      // The ledger may hold a product that is no longer registered; the game still hears of it,
      // under its id alone. Receipt and order come from `held`, since the listed product may
      // already carry those of a newer purchase.
      Product delivered = product ? *product : Product::Named(held.productId);
      delivered.receipt = held.receipt;
      delivered.transactionID = held.orderId;
      if (state->listener->ProcessPurchase(delivered) == PurchaseProcessingResult::Complete)
        state->Consume(held.orderId);
    });
  }

  static void Fail(const std::shared_ptr<State>& self, const std::string& id, PurchaseFailureReason reason) {
    std::weak_ptr<State> weak = self;
    engine::Current().dispatcher().Post([weak, id, reason] {
      auto state = weak.lock();
      if (!state || !state->listener) return;
      Product* product = state->Find(id);
      state->listener->OnPurchaseFailed(product ? *product : Product::Named(id), reason);
    });
  }

  static void Bought(const std::shared_ptr<State>& self, const std::string& id, const std::string& buyer) {
    engine::Engine& engine = engine::Current();
    std::string error;
    // Signing can fail after the player pressed Buy; nothing has entered the ledger yet, so the
    // purchase just ends as a failure.
    const auto receipt = IssueStoreReceipt(engine, id, buyer, &error);
    if (!receipt) {
      engine.log().Error("Store: the purchase of " + id + " could not be signed: " + error);
      Fail(self, id, PurchaseFailureReason::Unknown);
      return;
    }
    const HeldReceipt held{id, receipt->receipt, receipt->orderId};
    // Kept before the game hears of it, so a purchase is never lost to a crash in between.
    self->ledger.owned[id] = held;
    // `owned` keeps one receipt for each product while `pending` keeps one for each order: buying
    // the same consumable twice before confirming leaves one entry in the first and two in the
    // second.
    self->ledger.pending.push_back(held);
    self->SaveLedger();
    // The listed product is updated before the delivery is posted, so WithID shows the new receipt
    // by the time the listener is called.
    if (Product* product = self->Find(id)) {
      product->receipt = held.receipt;
      product->transactionID = held.orderId;
    }
    Deliver(self, held);
  }
};

class DesktopPurchaseService::Controller : public StoreController {
 public:
  explicit Controller(std::shared_ptr<State> state) : state_(std::move(state)) {}

  const Product* WithID(const std::string& id) const override { return state_->Find(id); }
  std::vector<Product> all() const override { return state_->products; }

  // Each refusal goes through Fail, so the listener hears it from a posted job and not inside this
  // call. The checks run from the product itself to the state of the store, and the first that
  // applies gives the reason.
  void InitiatePurchase(const std::string& id, const std::string& obfuscatedAccountId) override {
    Product* product = state_->Find(id);
    if (!product || !product->availableToPurchase)
      return State::Fail(state_, id, PurchaseFailureReason::ProductUnavailable);
    // As the real store does: an owned non-consumable is not sold again ("item already owned").
    if (product->definition.type == ProductType::NonConsumable && state_->ledger.owned.contains(id))
      return State::Fail(state_, id, PurchaseFailureReason::DuplicateTransaction);
    if (state_->sheetOpen) return State::Fail(state_, id, PurchaseFailureReason::ExistingPurchasePending);
    state_->sheetOpen = true;
    std::weak_ptr<State> weak = state_;
    PaymentSheet::Show(product->localizedTitle, product->localizedPriceString,
                       [weak, id, obfuscatedAccountId](bool bought) {
                         auto state = weak.lock();
                         if (!state) return;
                         // Cleared for both answers and before the outcome is handled, so the
                         // listener can start another purchase as soon as it hears.
                         state->sheetOpen = false;
                         if (bought)
                           State::Bought(state, id, obfuscatedAccountId);
                         else
                           State::Fail(state, id, PurchaseFailureReason::UserCancelled);
                       });
  }

  void ConfirmPendingPurchase(const Product& product) override { state_->Consume(product.transactionID); }

 private:
  std::shared_ptr<State> state_;
};

DesktopPurchaseService::DesktopPurchaseService() : state_(std::make_shared<State>()) {}
DesktopPurchaseService::~DesktopPurchaseService() = default;

void DesktopPurchaseService::Initialize(std::vector<ProductDefinition> products, StoreListener* listener) {
  engine::Engine& engine = engine::Current();
  state_->listener = listener;
  const std::string failure = engine.settings().Get<std::string>("store.failInitialization", "");

  std::string error;
  const auto prices = LoadPriceList(SettingPath(engine, "store.priceListFile", "store-prices.json"), &error);
  // Without a price list initialisation still succeeds: the products are registered, but each
  // stays unavailable.
  if (!prices) engine.log().Error("Store: " + error + "; nothing can be bought");
  const std::filesystem::path dataDir = DataDirectory(engine);
  if (!dataDir.empty()) state_->ledgerFile = dataDir / kLedgerPath;
  if (!state_->ledgerFile.empty()) {
    state_->ledger = PurchaseLedger::Load(state_->ledgerFile, &error);
    if (!error.empty()) engine.log().Error("Store: " + error);
  }
  for (auto& definition : products) {
    Product product;
    product.definition = definition;
    if (prices && prices->contains(definition.id)) {
      const ListedPrice& listed = prices->at(definition.id);
      product.localizedTitle = listed.title;
      product.localizedPriceString = LocalizedPrice(listed);
      product.availableToPurchase = true;
    }
    // Looked up apart from the price, so a product that has left the price list still shows the
    // receipt of its earlier purchase.
    if (auto owned = state_->ledger.owned.find(definition.id); owned != state_->ledger.owned.end()) {
      product.receipt = owned->second.receipt;
      product.transactionID = owned->second.orderId;
    }
    state_->products.push_back(std::move(product));
  }

  std::weak_ptr<State> weak = state_;
  // Posted so that the caller has returned from Initialize before its listener is called.
  engine.dispatcher().Post([weak, failure] {
    auto state = weak.lock();
    if (!state || !state->listener) return;
    if (!failure.empty()) return state->listener->OnInitializeFailed(InitializationFailureReasonNamed(failure));
    state->listener->OnInitialized(std::make_shared<Controller>(state));
    // What was bought and never consumed, oldest first.
    for (const HeldReceipt& held : state->ledger.pending) State::Deliver(state, held);
  });
}

void DesktopPurchaseService::Detach(StoreListener* listener) {
  // Only the current listener can detach itself; a late call from an earlier one leaves its
  // successor in place.
  if (state_->listener == listener) state_->listener = nullptr;
}

}  // namespace platform
