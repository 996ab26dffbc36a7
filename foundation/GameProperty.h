#pragma once
// Everything about the player that survives a restart on this device: the wallet (coins, VIP
// and VVIP coupons), the normal-mode bet, the sound and ignore-race settings, play counters
// and the daily free-charge counters. Every value lives in the tamper-evident store under the
// keys below; every getter reads it afresh and every setter writes through at once, so
// nothing is cached here (a test's fresh engine starts from a fresh store).
//
// Wallet writes notify the panels through the three change callbacks. Their flag is the
// counting flag: true, the label counts to the new value; false, it jumps there.
// Main thread only: the read-add-write of the Add operations relies on it.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "foundation/Singleton.h"

class GameProperty : public Vantrel::Singleton<GameProperty> {
 public:
  // --- stored keys (each with its "_encryption_check" and "_used_key" companions) ---
  static inline const std::string COIN = "coin";                                        // int, 1000
  static inline const std::string VIP_COUPON = "vip_coupon";                            // int, 0
  static inline const std::string VVIP_COUPON = "vvip_coupon";                          // int, 0
  static inline const std::string BETTING = "betting";                                  // int, 8
  static inline const std::string VIP_BETTING = "vip_betting";                          // int, 1 (unused)
  static inline const std::string VVIP_BETTING = "vvip_betting";                        // int, 1 (unused)
  static inline const std::string IGNORE_RACE = "ignore_race";                          // bool, false
  static inline const std::string SOUND_ON = "sound_on";                                // bool, true
  static inline const std::string SESSION_COUNT = "session_count";                      // int, 0
  static inline const std::string SPIN_COUNT = "spin_count";                            // int, 0
  static inline const std::string RACE_WIN_COUNT = "race_win_count";                    // int, 0
  static inline const std::string REVIEW_CHECK_SPIN_COUNT = "review_check_spin_count";  // int, 0
  static inline const std::string ADS_COIN_COUNT = "ads_coin_count";                    // int, 0
  static inline const std::string ADS_VIP_COUNT = "ads_vip_count";                      // int, 0
  static inline const std::string ADS_VVIP_COUNT = "ads_vvip_count";                    // int, 0
  static inline const std::string ADS_TIMESTAMP = "ads_timestamp";                      // int, 0
  static inline const std::string CREDITED_ORDERS = "credited_orders";  // string, a JSON list of order ids, "[]"

  // How many credited order ids the wallet keeps: the latest ones, far more than a store ever
  // hands back unconsumed.
  static constexpr std::size_t kCreditedOrdersKept = 200;

  // --- change callbacks, invoked after every write of the value (flag: counting) ---
  engine::Event<bool> changeCoinActions;
  engine::Event<bool> changeVipAction;
  engine::Event<bool> changeVVipAction;

  // Runs the base version, then installs the store's integrity keys from the settings
  // "prefs.privateKey" and "prefs.saltKeys" (replacing any installed before); keys of the
  // wrong count or length are refused with one error line.
  void Initialize() override;

  // A quarter of the larger of 1000 and the best leaderboard score: never below 250.
  int GetMaxBetting() const;

  // --- wallet ---
  int GetCoin() const;
  void SetCoin(int val, bool bCounting);  // posts the leaderboard score when val >= bestScore
  void AddCoin(int val, bool bCounting);  // also mirrors to the cloud and plays the coin clip
  int GetVipCoupon() const;
  void SetVipCoupon(int val, bool bCount);
  void AddVipCoupon(int val, bool bCount);
  int GetVVipCoupon() const;
  void SetVVipCoupon(int val, bool bCount);
  void AddVVipCoupon(int val, bool bCount);

  // --- purchases already credited, so a purchase validated twice is credited once ---
  bool IsOrderCredited(const std::string& orderId) const;
  // Kept with the wallet in the same save as the credit; the oldest id goes past the bound.
  void AddCreditedOrder(const std::string& orderId);

  // --- bets and settings ---
  // The stored bet on the ladder 8, 16, 32... up to GetMaxBetting: the largest step at or
  // below it (a forged -8 reads 8), written back when it differs, so the bet shown, staked
  // and stored stay the same. The counters below read as 0 when stored below 0.
  int GetBetting() const;
  void SetBetting(int val);
  int GetVipBetting() const;
  void SetVipBetting(int val);
  int GetVipVipBetting() const;
  void SetVipVipBetting(int val);
  bool GetIgnoreRace() const;
  void SetIgnoreRace(bool val);
  bool GetSoundOn() const;
  void SetSoundOn(bool val);

  // --- counters (no callbacks) ---
  int GetSessionCount() const;
  void AddSessionCount();
  int GetSpinCount() const;
  void AddSpinCount();
  int GetRaceWinCount() const;
  void AddRaceWinCount();
  int GetReviewCheckSpinCount() const;
  void SetReviewCheckSpinCount(int val);

  // --- daily free charges by rewarded ad ---
  int GetAdsCoinCount() const;
  void SetAdsCoinCount(int val);
  int GetAdsVipCount() const;
  void SetAdsVipCount(int val);
  int GetAdsVVipCount() const;
  void SetAdsVVipCount(int val);
  int GetAdsTimestamp() const;  // server time (Unix seconds) of the last reset
  void SetAdsTimestamp(int val);
  // The three counters to 0 and the time stamp to the server-based now.
  void ResetAdsProperty();
};
