#pragma once
// The game's one link to the in-app purchase service. At scene start it registers every
// catalog product (as a consumable); then it buys a category's product for the shop, has
// each completed purchase validated by the game back-end, credits the wallet with what the
// product grants, tells the player, and answers: is the service ready, what does a product
// cost, is the remove-ads product owned.
//
// No paid purchase is lost and none is credited twice:
// - the wallet keeps the order ids it has credited (GameProperty::AddCreditedOrder, in the
//   same save as the credit), so a purchase the back-end accepts again (its first answer was
//   lost) or calls credited before is consumed without a second credit;
// - a purchase whose receipt could not be validated (no signed-in account yet, the back-end
//   unreachable, a server error, maintenance) is answered Pending, never Complete, and asked
//   about again while the game runs, without holding the main thread, after 5 s, then twice
//   as long each time up to a minute; once credited the player hears it was credited later.
//   The store also hands it again at the next start;
// - a receipt the back-end refuses is completed with nothing credited, and the player is told.
//
// The service calls its listener operations on the main thread; the first validation of a
// purchase blocks it. A scene component; the first one is Instance() and survives scene
// loads, a later one removes itself.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "platform/purchase/purchase_service.h"
#include "store/IapInfo.h"
#include "store/ReceiptValidator.h"

class VantrelPurchaser : public engine::Component, public platform::StoreListener {
  ENGINE_COMPONENT(VantrelPurchaser)
 public:
  static VantrelPurchaser* Instance() { return instance_.get(); }

  // The store handle; null until the service is ready, for good when starting it failed.
  std::shared_ptr<platform::StoreController> m_StoreController;
  // Callbacks to run once after the next valid purchase of a category.
  std::map<IapInfo::CATEGORY, std::function<void()>> actionDic;

  // --- the services a new purchaser uses: these when installed (tests install fakes), else
  // a desktop store of its own and the game's back-end client ---
  static void SetPurchaseService(std::shared_ptr<platform::PurchaseService> service);
  static void SetReceiptValidator(std::shared_ptr<ReceiptValidator> validator);

  bool IsInitialized() const { return m_StoreController != nullptr; }
  void Buy(IapInfo::CATEGORY category, std::function<void()> theAction = {});
  void Buy(const std::string& identifier, std::function<void()> theAction = {});
  bool IsPurchased(const std::string& identifier) const;
  bool IsPurchased(IapInfo::CATEGORY category) const;
  std::string GetIdentifierByCategory(IapInfo::CATEGORY category) const;  // "" without a catalog row
  std::string LocalizedPriceByUniversialType(IapInfo::CATEGORY category) const;
  std::string LocalizedPriceByUniversialType(const std::string& universialType) const;  // "" when unknown
  void RestorePurchases();  // only the Apple stores restore; a log line elsewhere
  // The texts of the purchase notices.
  static constexpr const char* kPendingText = "Could not reach the game server. Your purchase will be credited later.";
  static constexpr const char* kRefusedText = "The game server refused this purchase. Nothing was credited.";
  static constexpr const char* kCreditedLaterText = "Your earlier purchase is credited. ";

  // The order id the wallet keeps for a purchase: the store's, or one made from its receipt.
  static std::string OrderOf(const platform::Product& product);
  // The back-end's verdict on the receipt the store holds for `product`.
  ReceiptValidator::Verdict IsPurchaseValid(const platform::Product& product);
  void ShowInformText(const std::string& str);
  bool IsGooglePlayStoreSelected() const { return true; }  // the desktop store stands in for it
  bool IsAppleAppStoreSelected() const { return false; }
  bool IsCurrentStoreSupportedByValidator() const { return IsGooglePlayStoreSelected() || IsAppleAppStoreSelected(); }

  // --- listener operations, called by the service ---
  void OnInitialized(std::shared_ptr<platform::StoreController> controller) override;
  void OnInitializeFailed(platform::InitializationFailureReason reason) override;
  platform::PurchaseProcessingResult ProcessPurchase(const platform::Product& product) override;
  void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override;

  void Awake() override;
  void Start() override;   // InitializePurchasing
  void Update() override;  // asks again about the purchases answered Pending
  void OnDestroy() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void InitializePurchasing();
  // A purchase answered Pending, asked about again when `due` (unscaled seconds) comes.
  struct Retry {
    platform::Product product;
    double due = 0;
    double wait = 0;      // seconds until the next try after this one fails
    bool asking = false;  // a validation is on its way
  };

  // Credits a validated purchase once (by its order id) and starts its delayed completion.
  void Credit(const platform::Product& product, bool later);
  // What a receipt's verdict means for the purchase: true when the store may consume it.
  bool Settle(const platform::Product& product, ReceiptValidator::Verdict verdict, bool later);
  // Keeps a purchase answered Pending for another try.
  void KeepForRetry(const platform::Product& product, double delay);
  void AskAgain(const std::string& order);
  void OnRetryVerdict(const std::string& order, ReceiptValidator::Verdict verdict);
  engine::Routine PostActiconDicExcute(std::shared_ptr<const IapInfo> info, bool later);
  void HideInformPanel();

  std::shared_ptr<platform::PurchaseService> service_;
  std::shared_ptr<ReceiptValidator> validator_;
  std::vector<Retry> retries_;  // purchases answered Pending, oldest first
  static inline engine::Weak<VantrelPurchaser> instance_;
  static inline std::shared_ptr<platform::PurchaseService> installedService_;
  static inline std::shared_ptr<ReceiptValidator> installedValidator_;
};
