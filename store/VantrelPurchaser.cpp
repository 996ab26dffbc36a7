/*
 * Takes purchases from the catalog to the wallet. InitializePurchasing registers the products with
 * a purchase service, which reports back through OnInitialized and hands paid purchases to
 * ProcessPurchase. The receipt is validated there, and Settle credits the purchase, refuses it or
 * keeps it in retries_, from where Update has it asked about again until a verdict comes. The
 * store is told that a purchase is finished only after it is settled, so the same one can be
 * handed over twice; the order id noted in the wallet prevents a second credit.
 */
#include "store/VantrelPurchaser.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "account/VantrelBackEnd.h"
#include "analytics/GACenter.h"
#include "engine/engine.h"
#include "foundation/GameProperty.h"
#include "platform/purchase/buyer_id.h"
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

// A purchase not validated is asked about again after this long, then twice as long each time.
constexpr double kFirstRetrySeconds = 5.0;
// The pauses before successive questions are thus 5, 10, 20, 40 and then 60 seconds each.
constexpr double kLongestRetrySeconds = 60.0;
// What a press on a pack says while the store is closed: the setting "store.unavailableNotice"
// where the build tells why (the browser sells no packs), else that the store did not start.
std::string UnavailableNotice() {
  const auto notice = engine::Current().settings().Get<std::string>("store.unavailableNotice", "");
  return notice.empty() ? "Fail to iap initialize. Please try later..." : notice;
}

// Null for an identifier outside the catalog. The pointer is borrowed from the table's shared row
// and must not be kept beyond it.
const IapInfo* Lookup(const std::string& identifier) {
  const auto& dic = IapInfoParser::Instance()->realIapDic;
  const auto it = dic.find(identifier);
  return it == dic.end() ? nullptr : it->second.get();
}

}  // namespace

// Read only by InitializePurchasing: a purchaser that has already started keeps the service it
// has.
void VantrelPurchaser::SetPurchaseService(std::shared_ptr<platform::PurchaseService> service) {
  installedService_ = std::move(service);
}

// Like the purchase service, picked up at the next InitializePurchasing.
void VantrelPurchaser::SetReceiptValidator(std::shared_ptr<ReceiptValidator> validator) {
  installedValidator_ = std::move(validator);
}

void VantrelPurchaser::Awake() {
  // A later purchaser removes its whole object and leaves instance_ pointing at the first.
  if (instance_) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = engine::Weak<VantrelPurchaser>(this);
  engine::DontDestroyOnLoad(&gameObject());
}

void VantrelPurchaser::Start() {
  // Only the instance registers with the store, so a duplicate waiting to be removed does not
  // become a second listener.
  if (instance_.get() == this) InitializePurchasing();
}

void VantrelPurchaser::OnDestroy() {
  // An installed service can outlive this component and would otherwise keep calling a destroyed
  // listener. The check below keeps a departing duplicate from clearing the real instance.
  if (service_) service_->Detach(this);
  if (instance_.get() == this) instance_ = {};
}

void VantrelPurchaser::InitializePurchasing() {
  actionDic.clear();
  Log().Info("In-App Purchasing  try initialize");
  std::vector<platform::ProductDefinition> products;
  // Remove-ads is bought once and then owned; everything else is used up when credited.
  for (const auto& info : IapInfoParser::Instance()->catalogOrder) {
    const bool owned = info->category == IapInfo::CATEGORY::REMOVE_ADS;
    products.push_back(
        {info->identifier, owned ? platform::ProductType::NonConsumable : platform::ProductType::Consumable});
  }
  // Service and validator are both set before Initialize gives out `this`: a purchase handed over
  // during that call would find no validator and have to wait in retries_.
  service_ = installedService_ ? installedService_ : std::make_shared<platform::DesktopPurchaseService>();
  validator_ = installedValidator_
                   ? installedValidator_
                   : std::make_shared<BackendReceiptValidator>([] { return VantrelBackEnd::GetClient().get(); });
  service_->Initialize(std::move(products), this);
}

void VantrelPurchaser::OnInitialized(std::shared_ptr<platform::StoreController> controller) {
  Log().Info("In-App Purchasing successfully initialized");
  // Must be set before the ownership question below, which looks the product up in this
  // controller.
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

// Only starts a purchase; its outcome arrives later through ProcessPurchase or OnPurchaseFailed.
// When the store is closed or the identifier unknown, nothing is started and theAction is dropped.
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
  // There is one slot per category, filled before the purchase starts so that an outcome arriving
  // at once finds it.
  if (theAction) actionDic[info->category] = std::move(theAction);
  // A purchase may start with no account signed in; ProcessPurchase then holds it until there is
  // one.
  const auto backEnd = VantrelBackEnd::GetClient();
  m_StoreController->InitiatePurchase(identifier,
                                      platform::ObfuscatedBuyerId(backEnd ? backEnd->AccountInDate() : std::string()));
  Analytics().LogEventWithString(Category::IAP, "buy_try", "code", identifier);
}

bool VantrelPurchaser::IsPurchased(const std::string& identifier) const {
  if (!IsInitialized()) return false;
  const platform::Product* product = m_StoreController->WithID(identifier);
  // Ownership is the store's word, a receipt on the product, and not something read from the
  // wallet.
  return product && product->hasReceipt();
}

bool VantrelPurchaser::IsPurchased(IapInfo::CATEGORY category) const {
  return IsPurchased(GetIdentifierByCategory(category));
}

std::string VantrelPurchaser::GetIdentifierByCategory(IapInfo::CATEGORY category) const {
  const auto& dic = IapInfoParser::Instance()->categoryIapDic;
  const auto it = dic.find(category);
  // A category without a catalog row gives an empty identifier, which callers pass on like any
  // other.
  return it == dic.end() ? std::string() : it->second->identifier;
}

std::string VantrelPurchaser::LocalizedPriceByUniversialType(IapInfo::CATEGORY category) const {
  return LocalizedPriceByUniversialType(GetIdentifierByCategory(category));
}

std::string VantrelPurchaser::LocalizedPriceByUniversialType(const std::string& universialType) const {
  // An empty price stands both for a store that is not ready and for a product it does not know.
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

// Holds the main thread until the back-end has answered. Used when the store hands a purchase
// over; retries go through ValidateLater instead.
ReceiptValidator::Verdict VantrelPurchaser::IsPurchaseValid(const platform::Product& product) {
  return validator_ ? validator_->Validate(product.receipt) : ReceiptValidator::Verdict::NotReached;
}

void VantrelPurchaser::ShowInformText(const std::string& str) {
  if (UIController* hub = UIController::Instance())
    if (hub->informText) hub->informText->ShowText(str);
}

// The store's hand-over of a paid purchase. Pending is returned only once the purchase sits in
// retries_, and Complete only once Settle is done with it.
platform::PurchaseProcessingResult VantrelPurchaser::ProcessPurchase(const platform::Product& product) {
  if (!validator_ || !validator_->CanValidate()) {
    Log().Info("Purchase of " + product.definition.id + " waits for a signed-in account");
    // A delay of 0 makes it due at once, but Update asks nothing until CanValidate holds, so the
    // first question goes out soon after the sign-in.
    KeepForRetry(product, 0);
    return platform::PurchaseProcessingResult::Pending;
  }
  if (!Settle(product, IsPurchaseValid(product), false)) return platform::PurchaseProcessingResult::Pending;
  // Settled now (the store handed it again at a start): no retry of it is left to ask.
  const std::string order = OrderOf(product);
  // If one of these retries is still being asked about, its late verdict finds no entry in
  // OnRetryVerdict and is dropped.
  std::erase_if(retries_, [&order](const Retry& retry) { return OrderOf(retry.product) == order; });
  return platform::PurchaseProcessingResult::Complete;
}

// The key that identifies a purchase both in retries_ and among the wallet's credited orders. A
// transaction id of 1 to 128 characters is used as it is; an empty one or one of 129 gives way to
// "receipt-" and a hash of the receipt.
std::string VantrelPurchaser::OrderOf(const platform::Product& product) {
  constexpr std::size_t kLongestOrderId = 128;
  if (!product.transactionID.empty() && product.transactionID.size() <= kLongestOrderId) return product.transactionID;
  return "receipt-" + std::to_string(std::hash<std::string>()(product.receipt));
}

// True means the store may finish the purchase, which includes a refused one; false means it was
// put into retries_. `later` marks a verdict that came from a retry and affects only what the
// player is told.
bool VantrelPurchaser::Settle(const platform::Product& product, ReceiptValidator::Verdict verdict, bool later) {
  const bool accepted =
      verdict == ReceiptValidator::Verdict::Valid || verdict == ReceiptValidator::Verdict::AlreadyCredited;
  // Checked before the switch because the back-end answers Valid to a repeated claim too. If the
  // game stopped after the credit was saved but before the store was told, the purchase comes
  // back, and Valid alone would pay it twice.
  if (accepted && GameProperty::Instance()->IsOrderCredited(OrderOf(product))) {
    Log().Info("Purchase of " + product.definition.id + " was credited before: consumed without a second credit");
    HideInformPanel();
    return true;
  }
  switch (verdict) {
    case ReceiptValidator::Verdict::Valid:
      Credit(product, later);
      return true;
    case ReceiptValidator::Verdict::AlreadyCredited:  // credited, but never to this wallet
    case ReceiptValidator::Verdict::Refused:
      Log().Info("Purchase of " + product.definition.id + " refused by the back-end: nothing is credited");
      HideInformPanel();
      ShowInformText(kRefusedText);
      return true;
    case ReceiptValidator::Verdict::NotReached:
      break;
  }
  Log().Info("Purchase of " + product.definition.id + " kept pending: its receipt could not be validated");
  HideInformPanel();
  if (!later) ShowInformText(kPendingText);
  KeepForRetry(product, kFirstRetrySeconds);
  return false;
}

void VantrelPurchaser::KeepForRetry(const platform::Product& product, double delay) {
  const std::string order = OrderOf(product);
  const double now = engine::Current().clock().unscaledTime();
  for (Retry& retry : retries_)
    if (OrderOf(retry.product) == order) {
      // A purchase handed over again keeps its single entry, and its due time can only move
      // nearer: one due in 40 s and handed over with a delay of 5 is asked about in 5 s. While a
      // question is open the time is left alone, as the verdict decides what follows.
      if (!retry.asking) retry.due = std::min(retry.due, now + delay);
      return;
    }
  // A purchase that waited for an account is first asked at once, then after 5 s.
  const double next = delay > 0 ? std::min(delay * 2, kLongestRetrySeconds) : kFirstRetrySeconds;
  retries_.push_back({product, now + delay, next, false});
}

void VantrelPurchaser::Update() {
  // Retries keep their entries but rest while no account is signed in or there is no store
  // controller, which is needed to confirm a settled purchase.
  if (retries_.empty() || !validator_ || !validator_->CanValidate() || !m_StoreController) return;
  const double now = engine::Current().clock().unscaledTime();
  std::vector<std::string> due;
  for (const Retry& retry : retries_)
    if (!retry.asking && retry.due <= now) due.push_back(OrderOf(retry.product));
  // A verdict may come at once and settle its purchase, so each is looked up afresh.
  for (const std::string& order : due) AskAgain(order);
}

void VantrelPurchaser::AskAgain(const std::string& order) {
  const auto it = std::find_if(retries_.begin(), retries_.end(),
                               [&order](const Retry& retry) { return OrderOf(retry.product) == order; });
  if (it == retries_.end() || it->asking) return;
  // Set before the call, since the verdict may arrive inside it and clear the flag or erase the
  // entry. For the same reason `it` must not be used after ValidateLater.
  it->asking = true;
  // A copy, because a reference into the entry would dangle once the entry is erased.
  const std::string receipt = it->product.receipt;
  // The weak reference drops an answer that outlives the purchaser, and the order id still finds
  // the entry after retries_ has changed.
  validator_->ValidateLater(receipt,
                            [self = engine::Weak<VantrelPurchaser>(this), order](ReceiptValidator::Verdict verdict) {
                              if (VantrelPurchaser* purchaser = self.get()) purchaser->OnRetryVerdict(order, verdict);
                            });
}

void VantrelPurchaser::OnRetryVerdict(const std::string& order, ReceiptValidator::Verdict verdict) {
  const auto it = std::find_if(retries_.begin(), retries_.end(),
                               [&order](const Retry& retry) { return OrderOf(retry.product) == order; });
  if (it == retries_.end()) return;
  // Dealt with here and not in Settle, which would show the pending notice again and queue the
  // purchase with the first short delay instead of the grown one.
  if (verdict == ReceiptValidator::Verdict::NotReached) {
    it->asking = false;
    // Counted from the answer, so a slow request does not shorten the pause. With a wait of 40 the
    // next question is due in 40 s, and the wait then becomes 60, since 80 is over the cap.
    it->due = engine::Current().clock().unscaledTime() + it->wait;
    it->wait = std::min(it->wait * 2, kLongestRetrySeconds);
    return;
  }
  // Copied because erasing destroys the entry, while settling and confirming still need the
  // product.
  const platform::Product product = it->product;
  retries_.erase(it);
  Settle(product, verdict, true);
  // Comes after Settle, so the credit is in the wallet before the store lets go of the purchase.
  // Settle's result needs no check: NotReached, the one verdict that makes it return false, has
  // been handled above.
  if (m_StoreController) m_StoreController->ConfirmPendingPurchase(product);
}

void VantrelPurchaser::Credit(const platform::Product& product, bool later) {
  const auto& dic = IapInfoParser::Instance()->realIapDic;
  const auto it = dic.find(product.definition.id);
  if (it == dic.end()) {
    Log().Error("Purchase of \"" + product.definition.id + "\", which the catalog does not sell: nothing credited");
    return;
  }
  const std::shared_ptr<const IapInfo> info = it->second;
  GameProperty* wallet = GameProperty::Instance();
  // The order id goes into the same save as the credit, so a crash keeps both or neither.
  wallet->AddCreditedOrder(OrderOf(product));
  // Remove-ads matches none of these branches: owning it rests on the store's receipt, so there is
  // no amount to add.
  if (IapInfo::IsCoinPack(info->category))
    wallet->AddCoin(info->reward, true);
  else if (IapInfo::IsVipPack(info->category))
    wallet->AddVipCoupon(info->reward, true);
  else if (IapInfo::IsVVipPack(info->category))
    wallet->AddVVipCoupon(info->reward, true);
  StartCoroutine(PostActiconDicExcute(info, later));
}

// `info` is taken by value because the coroutine goes on after Credit has returned, when a
// reference to Credit's local would no longer be valid.
engine::Routine VantrelPurchaser::PostActiconDicExcute(std::shared_ptr<const IapInfo> info, bool later) {
  co_await engine::EndOfFrame();
  HideInformPanel();
  const std::string reward = std::to_string(info->reward);
  const std::string lead = later ? kCreditedLaterText : "";
  // Remove-ads has no amount to name, so it gets a text only when it is credited late.
  if (IapInfo::IsCoinPack(info->category))
    ShowInformText(lead + "You received " + reward + "coins.");
  else if (IapInfo::IsVipPack(info->category))
    ShowInformText(lead + "You received " + reward + "vip tickets.");
  else if (IapInfo::IsVVipPack(info->category))
    ShowInformText(lead + "You received " + reward + "vvip tickets.");
  else if (later)
    ShowInformText("Your earlier purchase is credited.");
  Analytics().LogEventWithString(Category::IAP, "buy_success", "identifier", info->identifier);
  Log().Info("excute PostActiconDicExcute");
  if (auto action = actionDic.find(info->category); action != actionDic.end()) {
    // Moved out and erased before the call, so the action runs once and may itself call Buy, which
    // can write to actionDic.
    auto callback = std::move(action->second);
    actionDic.erase(action);
    if (callback) callback();
  }
}

// Nothing is queued or credited here; the panel that Buy put up is taken down and the reason
// recorded.
void VantrelPurchaser::OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) {
  HideInformPanel();
  const std::string name(platform::ReasonName(reason));
  Log().Info("OnPurchaseFailed: FAIL. Product: '" + product.definition.id + "', PurchaseFailureReason: " + name);
  Analytics().LogEventWithString(Category::IAP, "buy_fail", "error", name);
}

// A purchase can be settled while no hub or panel exists, so a missing one is passed over.
void VantrelPurchaser::HideInformPanel() {
  if (UIController* hub = UIController::Instance())
    if (hub->informPanel) hub->informPanel->Hide();
}

void VantrelPurchaser::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["initialized"] = IsInitialized();
  out["pendingActions"] = actionDic.size();
  // Includes purchases whose question is still open, as these stay in retries_ until a final
  // verdict.
  out["pendingPurchases"] = retries_.size();
}
