#include "foundation/GameProperty.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "account/VantrelBackEnd.h"
#include "engine/engine.h"
#include "foundation/EncryptedPrefs.h"
#include "foundation/GameCenter.h"
#include "slot/SoundManager.h"

namespace {

// A total beyond the 32-bit range stops at its end instead of wrapping round, so a huge win
// can never turn the wallet negative.
int SaturatingAdd(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

// The checks of the store can be forged (its keys ship with the game), so a read value is kept
// within what the game itself writes before it reaches any arithmetic.
int Counter(const std::string& key) { return std::max(0, EncryptedPrefs::GetInt(key, 0)); }

// The bet on the ladder 8, 16, 32... up to `maxBet`: the largest step at or below `stored`.
int OnTheLadder(int stored, int maxBet) {
  constexpr int kMinBet = 8;
  int bet = kMinBet;
  while (bet <= maxBet / 2 && bet <= stored / 2) bet *= 2;
  return bet;
}

// The stored list of credited order ids; a list that is not one (a failed check reads "[]")
// reads as empty, and only its text entries count.
std::vector<std::string> CreditedOrders() {
  const nlohmann::json list =
      nlohmann::json::parse(EncryptedPrefs::GetString(GameProperty::CREDITED_ORDERS, "[]"), nullptr, false);
  std::vector<std::string> orders;
  if (!list.is_array()) return orders;
  for (const auto& id : list)
    if (id.is_string()) orders.push_back(id.get<std::string>());
  return orders;
}

void MirrorToCloud(VantrelBackEnd::GameDbType column, int total) {
  if (auto* backEnd = VantrelBackEnd::Instance()) backEnd->UpdateGameDB(column, total);
}

// Letters and digits only, exactly `length` of them.
bool IsIntegrityKey(const std::string& key, std::size_t length) {
  return key.size() == length && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); });
}

bool AreIntegrityKeys(const std::string& privateKey, const std::vector<std::string>& saltKeys) {
  return IsIntegrityKey(privateKey, EncryptedPrefs::kPrivateKeyLength) &&
         saltKeys.size() == EncryptedPrefs::kSaltKeyCount &&
         std::all_of(saltKeys.begin(), saltKeys.end(),
                     [](const std::string& salt) { return IsIntegrityKey(salt, EncryptedPrefs::kSaltKeyLength); });
}

}  // namespace

// The keys come from the settings the game ships with: a player's settings file cannot set
// them (GameSettings leaves them out). Keys of another shape mean a broken installation: none
// is installed then, so that nothing verifies rather than checks being made with wrong keys.
void GameProperty::Initialize() {
  Singleton::Initialize();
  engine::Engine& engine = engine::Current();
  auto privateKey = engine.settings().Get<std::string>("prefs.privateKey", "");
  auto saltKeys = engine.settings().Get<std::vector<std::string>>("prefs.saltKeys", {});
  if (privateKey.empty() || saltKeys.empty()) {
    engine.log().Error(
        "The settings lack the preference integrity keys (prefs.privateKey, prefs.saltKeys): "
        "stored values will read as their defaults");
  } else if (!AreIntegrityKeys(privateKey, saltKeys)) {
    engine.log().Error(
        "The preference integrity keys in the settings are not one private key of 20 letters or digits and five "
        "salt keys of 8 (prefs.privateKey, prefs.saltKeys): stored values will read as their defaults");
    privateKey.clear();
    saltKeys.clear();
  }
  EncryptedPrefs::privateKey = std::move(privateKey);
  EncryptedPrefs::keys = std::move(saltKeys);
}

int GameProperty::GetMaxBetting() const {
  const int best = std::max(1000, VantrelBackEnd::bestScore.load());
  return static_cast<int>(static_cast<float>(best) * 0.25f);
}

// --- wallet ---

int GameProperty::GetCoin() const { return EncryptedPrefs::GetInt(COIN, 1000); }

void GameProperty::SetCoin(int val, bool bCounting) {
  EncryptedPrefs::SetInt(COIN, val);
  changeCoinActions(bCounting);
  // While the leaderboard row is unread (-1) every total is posted.
  if (val >= VantrelBackEnd::bestScore.load())
    if (auto* backEnd = VantrelBackEnd::Instance()) backEnd->UpdateRichKingRank(val);
}

void GameProperty::AddCoin(int val, bool bCounting) {
  const int total = SaturatingAdd(GetCoin(), val);
  SetCoin(total, bCounting);
  MirrorToCloud(VantrelBackEnd::GameDbType::COIN, total);
  // Also for a stake (val < 0): the spin's own sound cuts it at once.
  if (auto* sound = SoundManager::Instance()) sound->Play(sound->coinGetClip);
}

int GameProperty::GetVipCoupon() const { return EncryptedPrefs::GetInt(VIP_COUPON, 0); }

void GameProperty::SetVipCoupon(int val, bool bCount) {
  EncryptedPrefs::SetInt(VIP_COUPON, val);
  changeVipAction(bCount);
}

void GameProperty::AddVipCoupon(int val, bool bCount) {
  const int total = SaturatingAdd(GetVipCoupon(), val);
  SetVipCoupon(total, bCount);
  MirrorToCloud(VantrelBackEnd::GameDbType::VIP, total);
}

int GameProperty::GetVVipCoupon() const { return EncryptedPrefs::GetInt(VVIP_COUPON, 0); }

void GameProperty::SetVVipCoupon(int val, bool bCount) {
  EncryptedPrefs::SetInt(VVIP_COUPON, val);
  changeVVipAction(bCount);
}

void GameProperty::AddVVipCoupon(int val, bool bCount) {
  const int total = SaturatingAdd(GetVVipCoupon(), val);
  SetVVipCoupon(total, bCount);
  MirrorToCloud(VantrelBackEnd::GameDbType::VVIP, total);
}

// --- purchases already credited ---

bool GameProperty::IsOrderCredited(const std::string& orderId) const {
  const std::vector<std::string> orders = CreditedOrders();
  return std::find(orders.begin(), orders.end(), orderId) != orders.end();
}

void GameProperty::AddCreditedOrder(const std::string& orderId) {
  std::vector<std::string> orders = CreditedOrders();
  if (std::find(orders.begin(), orders.end(), orderId) != orders.end()) return;
  orders.push_back(orderId);
  if (orders.size() > kCreditedOrdersKept)
    orders.erase(orders.begin(), orders.end() - static_cast<std::ptrdiff_t>(kCreditedOrdersKept));
  EncryptedPrefs::SetString(CREDITED_ORDERS, nlohmann::json(orders).dump());
}

// --- bets and settings ---

// The bet the plate shows, the spin stakes and the store holds is one number: a stored bet
// above what the maximum allows now (the leaderboard not read yet after a restart) is brought
// down to the ladder and written back, so a later, larger maximum cannot raise the stake
// behind the plate's back.
int GameProperty::GetBetting() const {
  const int stored = EncryptedPrefs::GetInt(BETTING, 8);
  const int bet = OnTheLadder(stored, GetMaxBetting());
  if (bet != stored) EncryptedPrefs::SetInt(BETTING, bet);
  return bet;
}
void GameProperty::SetBetting(int val) { EncryptedPrefs::SetInt(BETTING, val); }
int GameProperty::GetVipBetting() const { return EncryptedPrefs::GetInt(VIP_BETTING, 1); }
void GameProperty::SetVipBetting(int val) { EncryptedPrefs::SetInt(VIP_BETTING, val); }
int GameProperty::GetVipVipBetting() const { return EncryptedPrefs::GetInt(VVIP_BETTING, 1); }
void GameProperty::SetVipVipBetting(int val) { EncryptedPrefs::SetInt(VVIP_BETTING, val); }
bool GameProperty::GetIgnoreRace() const { return EncryptedPrefs::GetBool(IGNORE_RACE, false); }
void GameProperty::SetIgnoreRace(bool val) { EncryptedPrefs::SetBool(IGNORE_RACE, val); }
bool GameProperty::GetSoundOn() const { return EncryptedPrefs::GetBool(SOUND_ON, true); }
void GameProperty::SetSoundOn(bool val) { EncryptedPrefs::SetBool(SOUND_ON, val); }

// --- counters (saturating too, so that no count can overflow) ---

int GameProperty::GetSessionCount() const { return Counter(SESSION_COUNT); }
void GameProperty::AddSessionCount() { EncryptedPrefs::SetInt(SESSION_COUNT, SaturatingAdd(GetSessionCount(), 1)); }
int GameProperty::GetSpinCount() const { return Counter(SPIN_COUNT); }
void GameProperty::AddSpinCount() { EncryptedPrefs::SetInt(SPIN_COUNT, SaturatingAdd(GetSpinCount(), 1)); }
int GameProperty::GetRaceWinCount() const { return Counter(RACE_WIN_COUNT); }
void GameProperty::AddRaceWinCount() { EncryptedPrefs::SetInt(RACE_WIN_COUNT, SaturatingAdd(GetRaceWinCount(), 1)); }
int GameProperty::GetReviewCheckSpinCount() const { return Counter(REVIEW_CHECK_SPIN_COUNT); }
void GameProperty::SetReviewCheckSpinCount(int val) { EncryptedPrefs::SetInt(REVIEW_CHECK_SPIN_COUNT, val); }

// --- daily free charges ---

int GameProperty::GetAdsCoinCount() const { return Counter(ADS_COIN_COUNT); }
void GameProperty::SetAdsCoinCount(int val) { EncryptedPrefs::SetInt(ADS_COIN_COUNT, val); }
int GameProperty::GetAdsVipCount() const { return Counter(ADS_VIP_COUNT); }
void GameProperty::SetAdsVipCount(int val) { EncryptedPrefs::SetInt(ADS_VIP_COUNT, val); }
int GameProperty::GetAdsVVipCount() const { return Counter(ADS_VVIP_COUNT); }
void GameProperty::SetAdsVVipCount(int val) { EncryptedPrefs::SetInt(ADS_VVIP_COUNT, val); }
int GameProperty::GetAdsTimestamp() const { return Counter(ADS_TIMESTAMP); }
void GameProperty::SetAdsTimestamp(int val) { EncryptedPrefs::SetInt(ADS_TIMESTAMP, val); }

void GameProperty::ResetAdsProperty() {
  SetAdsCoinCount(0);
  SetAdsVipCount(0);
  SetAdsVVipCount(0);
  SetAdsTimestamp(GameCenter::Instance()->RealtimeServerTimestamp());
}
