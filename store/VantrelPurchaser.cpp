#include "store/VantrelPurchaser.h"

#include <nlohmann/json.hpp>

#include "account/VantrelBackEnd.h"
#include "analytics/GACenter.h"
#include "engine/engine.h"
#include "foundation/GameProperty.h"
#include "platform/purchase/desktop_purchase_service.h"
#include "store/AdmobManager.h"
#include "store/BackendReceiptValidator.h"
#include "store/IapInfoParser.h"
#include "ui/InformPanel.h"
#include "ui/InformText.h"
#include "ui/UIController.h"

namespace {

using Category = Vantrel::GACenter::CATEGORY;

Vantrel::GACenter& Analytics() { return *Vantrel::GACenter::Instance(); }
engine::Log& Log() { return engine::Current().log(); }

// What a press on a pack says while the store is closed: the setting "store.unavailableNotice"
// where the build tells why (the browser sells no packs), else that the store did not start.
std::string UnavailableNotice() {
  const auto notice = engine::Current().settings().Get<std::string>("store.unavailableNotice", "");
  return notice.empty() ? "Fail to iap initialize. Please try later..." : notice;
}

const IapInfo* Lookup(const std::string& identifier) {
  const auto& dic = IapInfoParser::Instance()->realIapDic;
  const auto it = dic.find(identifier);
  return it == dic.end() ? nullptr : it->second.get();
}

}  // namespace

void VantrelPurchaser::SetPurchaseService(std::shared_ptr<platform::PurchaseService> service) {
  installedService_ = std::move(service);
}

void VantrelPurchaser::SetReceiptValidator(std::shared_ptr<ReceiptValidator> validator) {
  installedValidator_ = std::move(validator);
}

void VantrelPurchaser::Awake() {
  if (instance_) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = engine::Weak<VantrelPurchaser>(this);
  engine::DontDestroyOnLoad(&gameObject());
}

void VantrelPurchaser::Start() {
  if (instance_.get() == this) InitializePurchasing();
}

void VantrelPurchaser::OnDestroy() {
  if (service_) service_->Detach(this);
  if (instance_.get() == this) instance_ = {};
}

void VantrelPurchaser::InitializePurchasing() {
  actionDic.clear();
  Log().Info("In-App Purchasing  try initialize");
  std::vector<platform::ProductDefinition> products;
  for (const auto& info : IapInfoParser::Instance()->catalogOrder)
    products.push_back({info->identifier, platform::ProductType::Consumable});
  service_ = installedService_ ? installedService_ : std::make_shared<platform::DesktopPurchaseService>();
  validator_ = installedValidator_
                   ? installedValidator_
                   : std::make_shared<BackendReceiptValidator>([] { return VantrelBackEnd::GetClient().get(); });
  service_->Initialize(std::move(products), this);
}

void VantrelPurchaser::OnInitialized(std::shared_ptr<platform::StoreController> controller) {
  Log().Info("In-App Purchasing successfully initialized");
  m_StoreController = std::move(controller);
  Analytics().LogEvent(Category::IAP, "init_pass");
  // The banner went up at scene start, before ownership could be asked: a player who bought
  // remove-ads in an earlier run must not see it.
  if (AdmobManager* ads = AdmobManager::Instance(); ads && IsPurchased(IapInfo::CATEGORY::REMOVE_ADS))
    ads->HideBottomBanner();
}

void VantrelPurchaser::OnInitializeFailed(platform::InitializationFailureReason reason) {
  const std::string name(platform::ReasonName(reason));
  Log().Info("In-App Purchasing initialize failed: " + name);
  Analytics().LogEventWithString(Category::IAP, "init_fail", "error", name);
}

void VantrelPurchaser::Buy(IapInfo::CATEGORY category, std::function<void()> theAction) {
  Buy(GetIdentifierByCategory(category), std::move(theAction));
}

void VantrelPurchaser::Buy(const std::string& identifier, std::function<void()> theAction) {
  if (!IsInitialized()) {
    if (UIController* hub = UIController::Instance())
      if (hub->informText) hub->informText->ShowText(UnavailableNotice());
    Analytics().LogEventWithString(Category::IAP, "buy_fail", "error", "client_ban");
    return;
  }
  const IapInfo* info = Lookup(identifier);
  if (!info) {
    Log().Error("Buy: \"" + identifier + "\" is no product of the catalog");
    return;
  }
  if (UIController* hub = UIController::Instance())
    if (hub->informPanel) hub->informPanel->Show("Preparing....", 1.0f);
  if (theAction) actionDic[info->category] = std::move(theAction);
  m_StoreController->InitiatePurchase(identifier);
  Analytics().LogEventWithString(Category::IAP, "buy_try", "code", identifier);
}

bool VantrelPurchaser::IsPurchased(const std::string& identifier) const {
  if (!IsInitialized()) return false;
  const platform::Product* product = m_StoreController->WithID(identifier);
  return product && product->hasReceipt();
}

bool VantrelPurchaser::IsPurchased(IapInfo::CATEGORY category) const {
  return IsPurchased(GetIdentifierByCategory(category));
}

std::string VantrelPurchaser::GetIdentifierByCategory(IapInfo::CATEGORY category) const {
  const auto& dic = IapInfoParser::Instance()->categoryIapDic;
  const auto it = dic.find(category);
  return it == dic.end() ? std::string() : it->second->identifier;
}

std::string VantrelPurchaser::LocalizedPriceByUniversialType(IapInfo::CATEGORY category) const {
  return LocalizedPriceByUniversialType(GetIdentifierByCategory(category));
}

std::string VantrelPurchaser::LocalizedPriceByUniversialType(const std::string& universialType) const {
  if (!IsInitialized()) return "";
  const platform::Product* product = m_StoreController->WithID(universialType);
  return product ? product->localizedPriceString : "";
}

void VantrelPurchaser::RestorePurchases() {
  if (!IsInitialized()) {
    Log().Info("RestorePurchases FAIL. Not initialized.");
    return;
  }
  Log().Info("RestorePurchases FAIL. Not supported on this platform. Current = " +
             engine::Current().application().platform);
}

ReceiptValidator::Verdict VantrelPurchaser::IsPurchaseValid(const platform::Product& product) {
  return validator_ ? validator_->Validate(product.receipt) : ReceiptValidator::Verdict::NotReached;
}

void VantrelPurchaser::ShowInformText(const std::string& str) {
  if (UIController* hub = UIController::Instance())
    if (hub->informText) hub->informText->ShowText(str);
}

platform::PurchaseProcessingResult VantrelPurchaser::ProcessPurchase(const platform::Product& product) {
  if (!validator_ || !validator_->CanValidate()) {
    Log().Info("Purchase of " + product.definition.id + " waits for a signed-in account");
    waitingForAccount_.push_back(product);
    return platform::PurchaseProcessingResult::Pending;
  }
  return Settle(product, IsPurchaseValid(product)) ? platform::PurchaseProcessingResult::Complete
                                                   : platform::PurchaseProcessingResult::Pending;
}

bool VantrelPurchaser::Settle(const platform::Product& product, ReceiptValidator::Verdict verdict) {
  switch (verdict) {
    case ReceiptValidator::Verdict::Valid:
      Credit(product);
      return true;
    case ReceiptValidator::Verdict::Refused:
      Log().Info("Purchase of " + product.definition.id + " refused by the back-end: nothing is credited");
      HideInformPanel();
      return true;
    case ReceiptValidator::Verdict::NotReached:
      break;
  }
  Log().Info("Purchase of " + product.definition.id + " kept pending: its receipt could not be validated");
  HideInformPanel();
  ShowInformText("Could not reach the game server. Your purchase will be credited later.");
  return false;
}

void VantrelPurchaser::Update() {
  if (waitingForAccount_.empty() || !validator_ || !validator_->CanValidate() || !m_StoreController) return;
  const auto waiting = std::exchange(waitingForAccount_, {});
  for (const platform::Product& product : waiting)
    if (Settle(product, IsPurchaseValid(product))) m_StoreController->ConfirmPendingPurchase(product);
  // One not reached now stays with the store, which hands it again at the next start.
}

void VantrelPurchaser::Credit(const platform::Product& product) {
  const auto& dic = IapInfoParser::Instance()->realIapDic;
  const auto it = dic.find(product.definition.id);
  if (it == dic.end()) {
    Log().Error("Purchase of \"" + product.definition.id + "\", which the catalog does not sell: nothing credited");
    return;
  }
  const std::shared_ptr<const IapInfo> info = it->second;
  GameProperty* wallet = GameProperty::Instance();
  if (IapInfo::IsCoinPack(info->category))
    wallet->AddCoin(info->reward, true);
  else if (IapInfo::IsVipPack(info->category))
    wallet->AddVipCoupon(info->reward, true);
  else if (IapInfo::IsVVipPack(info->category))
    wallet->AddVVipCoupon(info->reward, true);
  StartCoroutine(PostActiconDicExcute(info));
}

engine::Routine VantrelPurchaser::PostActiconDicExcute(std::shared_ptr<const IapInfo> info) {
  co_await engine::EndOfFrame();
  HideInformPanel();
  const std::string reward = std::to_string(info->reward);
  if (IapInfo::IsCoinPack(info->category))
    ShowInformText("You received " + reward + "coins.");
  else if (IapInfo::IsVipPack(info->category))
    ShowInformText("You received " + reward + "vip tickets.");
  else if (IapInfo::IsVVipPack(info->category))
    ShowInformText("You received " + reward + "vvip tickets.");
  Analytics().LogEventWithString(Category::IAP, "buy_success", "identifier", info->identifier);
  Log().Info("excute PostActiconDicExcute");
  if (auto action = actionDic.find(info->category); action != actionDic.end()) {
    auto callback = std::move(action->second);
    actionDic.erase(action);
    if (callback) callback();
  }
}

void VantrelPurchaser::OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) {
  HideInformPanel();
  const std::string name(platform::ReasonName(reason));
  Log().Info("OnPurchaseFailed: FAIL. Product: '" + product.definition.id + "', PurchaseFailureReason: " + name);
  Analytics().LogEventWithString(Category::IAP, "buy_fail", "error", name);
}

void VantrelPurchaser::HideInformPanel() {
  if (UIController* hub = UIController::Instance())
    if (hub->informPanel) hub->informPanel->Hide();
}

void VantrelPurchaser::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["initialized"] = IsInitialized();
  out["pendingActions"] = actionDic.size();
  out["waitingForAccount"] = waitingForAccount_.size();
}
