/*
 * Tests the player's wallet and settings object, GameProperty, from defaults on an empty store to
 * values forged or tampered with on disk. Most tests change a value through its setters and then
 * look at four places: the getter, the raw preference store, the three change callbacks and a
 * recording back-end. GameProperty is one shared object while the store is fresh for each fixture
 * test, so expected numbers start from the defaults, such as 1000 coins. Best score and server
 * time are static values that a test sets before the call that depends on them. The last two tests
 * build their own engine, because they need missing or malformed integrity keys.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/ui/audio_source.h"
#include "foundation/EncryptedPrefs.h"
#include "foundation/GameProperty.h"
#include "support/game_test.h"

namespace {

// Records what the wallet sends to the back-end.
class ProbeBackEnd : public VantrelBackEnd {
  ENGINE_COMPONENT(ProbeBackEnd)
 public:
  std::vector<int> rankPosts;
  // Holds the new total after a change, not the amount added: a stake of 8 from 1000 coins is
  // recorded as 992.
  std::vector<std::pair<GameDbType, int>> mirrors;
  void UpdateRichKingRank(int score) override { rankPosts.push_back(score); }
  void UpdateGameDB(GameDbType type, int value) override { mirrors.emplace_back(type, value); }
};

// Records every notification of the three wallet callbacks as (which, counting).
struct CallbackLog {
  // The letter tells the callbacks apart: 'c' for coins, 'v' for VIP coupons, 'w' for VVIP
  // coupons. Calls are kept in order and never cleared here, so a later check must list the
  // earlier calls too.
  std::vector<std::pair<char, bool>> calls;
  // The handlers keep a pointer to this log, so it must stay where it is while they are
  // subscribed. In the tests it is a local that ends before TearDown removes them, so nothing may
  // change the wallet in between.
  void Watch(GameProperty& gp) {
    gp.changeCoinActions.Add([this](bool b) { calls.emplace_back('c', b); });
    gp.changeVipAction.Add([this](bool b) { calls.emplace_back('v', b); });
    gp.changeVVipAction.Add([this](bool b) { calls.emplace_back('w', b); });
  }
};

// Pairs the process-wide wallet object with a back-end probe made anew for each test, so recorded
// posts and mirrors start empty while handlers on the wallet would carry over unless removed.
class GamePropertyTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gp = GameProperty::Instance();
    // Adding the component is all it takes for the wallet to find the probe: no test hands it
    // over, and once its object is destroyed VantrelBackEnd::Instance() is null.
    backEnd = MakeObject("BackEnd")->AddComponent<ProbeBackEnd>();
  }
  void TearDown() override {
    // The singleton outlives the test: take the handlers away with the test's objects.
    gp->changeCoinActions.Clear();
    gp->changeVipAction.Clear();
    gp->changeVVipAction.Clear();
  }
  GameProperty* gp = nullptr;
  // Belongs to its game object, so the pointer dangles once a test destroys that object.
  ProbeBackEnd* backEnd = nullptr;
};

TEST_F(GamePropertyTest, InstanceIsOneObject) { EXPECT_EQ(GameProperty::Instance(), gp); }

// Nothing has been stored yet, so each getter has to supply its own fallback. Only coins, the
// three bets and the sound setting start at something other than zero or false.
TEST_F(GamePropertyTest, FreshInstallDefaults) {
  EXPECT_EQ(gp->GetCoin(), 1000);
  EXPECT_EQ(gp->GetVipCoupon(), 0);
  EXPECT_EQ(gp->GetVVipCoupon(), 0);
  EXPECT_EQ(gp->GetBetting(), 8);
  EXPECT_EQ(gp->GetVipBetting(), 1);
  EXPECT_EQ(gp->GetVipVipBetting(), 1);
  EXPECT_TRUE(gp->GetSoundOn());
  EXPECT_FALSE(gp->GetIgnoreRace());
  EXPECT_EQ(gp->GetSessionCount(), 0);
  EXPECT_EQ(gp->GetSpinCount(), 0);
  EXPECT_EQ(gp->GetRaceWinCount(), 0);
  EXPECT_EQ(gp->GetReviewCheckSpinCount(), 0);
  EXPECT_EQ(gp->GetAdsCoinCount(), 0);
  EXPECT_EQ(gp->GetAdsVipCount(), 0);
  EXPECT_EQ(gp->GetAdsVVipCount(), 0);
  EXPECT_EQ(gp->GetAdsTimestamp(), 0);
}

// Runs each setter and getter pair against an emptied store, which shows up two accessors sharing
// a key or a getter reading a different key from the one its setter writes.
TEST_F(GamePropertyTest, EveryAccessorUsesItsOwnKey) {
  const struct {
    const std::string& key;
    // The lambdas capture nothing, so they convert to plain function pointers and one table can
    // cover int, bool and add-one accessors alike.
    void (*set)(GameProperty&);
    int (*get)(const GameProperty&);
    int expected;
  } cases[] = {
      {GameProperty::COIN, [](GameProperty& g) { g.SetCoin(5, false); },
       [](const GameProperty& g) { return g.GetCoin(); }, 5},
      {GameProperty::VIP_COUPON, [](GameProperty& g) { g.SetVipCoupon(6, false); },
       [](const GameProperty& g) { return g.GetVipCoupon(); }, 6},
      {GameProperty::VVIP_COUPON, [](GameProperty& g) { g.SetVVipCoupon(7, false); },
       [](const GameProperty& g) { return g.GetVVipCoupon(); }, 7},
      {GameProperty::BETTING, [](GameProperty& g) { g.SetBetting(64); },
       [](const GameProperty& g) { return g.GetBetting(); }, 64},
      {GameProperty::VIP_BETTING, [](GameProperty& g) { g.SetVipBetting(2); },
       [](const GameProperty& g) { return g.GetVipBetting(); }, 2},
      {GameProperty::VVIP_BETTING, [](GameProperty& g) { g.SetVipVipBetting(3); },
       [](const GameProperty& g) { return g.GetVipVipBetting(); }, 3},
      {GameProperty::IGNORE_RACE, [](GameProperty& g) { g.SetIgnoreRace(true); },
       [](const GameProperty& g) { return int(g.GetIgnoreRace()); }, 1},
      {GameProperty::SOUND_ON, [](GameProperty& g) { g.SetSoundOn(false); },
       [](const GameProperty& g) { return int(g.GetSoundOn()); }, 0},
      {GameProperty::SESSION_COUNT, [](GameProperty& g) { g.AddSessionCount(); },
       [](const GameProperty& g) { return g.GetSessionCount(); }, 1},
      {GameProperty::SPIN_COUNT, [](GameProperty& g) { g.AddSpinCount(); },
       [](const GameProperty& g) { return g.GetSpinCount(); }, 1},
      {GameProperty::RACE_WIN_COUNT, [](GameProperty& g) { g.AddRaceWinCount(); },
       [](const GameProperty& g) { return g.GetRaceWinCount(); }, 1},
      {GameProperty::REVIEW_CHECK_SPIN_COUNT, [](GameProperty& g) { g.SetReviewCheckSpinCount(100); },
       [](const GameProperty& g) { return g.GetReviewCheckSpinCount(); }, 100},
      {GameProperty::ADS_COIN_COUNT, [](GameProperty& g) { g.SetAdsCoinCount(4); },
       [](const GameProperty& g) { return g.GetAdsCoinCount(); }, 4},
      {GameProperty::ADS_VIP_COUNT, [](GameProperty& g) { g.SetAdsVipCount(2); },
       [](const GameProperty& g) { return g.GetAdsVipCount(); }, 2},
      {GameProperty::ADS_VVIP_COUNT, [](GameProperty& g) { g.SetAdsVVipCount(1); },
       [](const GameProperty& g) { return g.GetAdsVVipCount(); }, 1},
      {GameProperty::ADS_TIMESTAMP, [](GameProperty& g) { g.SetAdsTimestamp(1700000000); },
       [](const GameProperty& g) { return g.GetAdsTimestamp(); }, 1700000000},
  };
  // Must stay in the same order as the cases above, since the two lists are matched by position.
  // The names are spelled out so that a changed key fails here: players' stored values are found
  // by these strings.
  const char* names[] = {"coin",           "vip_coupon",    "vvip_coupon",    "betting",
                         "vip_betting",    "vvip_betting",  "ignore_race",    "sound_on",
                         "session_count",  "spin_count",    "race_win_count", "review_check_spin_count",
                         "ads_coin_count", "ads_vip_count", "ads_vvip_count", "ads_timestamp"};
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(names[i]);
    // This is the one place where the index moves on, so the trace above still names the current
    // case.
    EXPECT_EQ(c.key, names[i++]);
    // Emptying the store lets the add-one cases end at exactly 1 and makes the entry count below
    // cover a single key.
    engine.prefs().DeleteAll();
    c.set(*gp);
    EXPECT_EQ(c.get(*gp), c.expected);
    // The fallback -99 is not an expected value of any case, so a missing key cannot pass as a
    // match.
    EXPECT_EQ(engine.prefs().GetInt(c.key, -99), c.expected);  // in the clear under its key
    // The three entries are the value and its two companions, the index of the salt key used and
    // the check text's MD5.
    EXPECT_EQ(engine.prefs().entries().size(), 3u);            // and nothing else written
  }
}

// Adding twice gives 2, so the add builds on the stored count, and the untouched race count shows
// that the counters do not share a value.
TEST_F(GamePropertyTest, CountersAddOne) {
  gp->AddSpinCount();
  gp->AddSpinCount();
  gp->AddSessionCount();
  EXPECT_EQ(gp->GetSpinCount(), 2);
  EXPECT_EQ(gp->GetSessionCount(), 1);
  EXPECT_EQ(gp->GetRaceWinCount(), 0);
}

// The quarter is cut to a whole number: 5003 / 4 = 1250.75 gives 1250. INT_MAX gives 536870912,
// one more than integer division would, which matches a quarter taken in single-precision float,
// where INT_MAX rounds up to 2147483648.
TEST_F(GamePropertyTest, MaxBettingIsAQuarterOfBestScoreButAtLeast250) {
  const struct {
    int bestScore;
    int max;
  } cases[] = {{-1, 250},   {0, 250},     {999, 250},   {1000, 250},
               {1001, 250}, {4000, 1000}, {5003, 1250}, {INT_MAX, 536870912}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bestScore);
    VantrelBackEnd::bestScore = c.bestScore;
    EXPECT_EQ(gp->GetMaxBetting(), c.max);
  }
}

// A post needs coins at or above the best score, equality included. With the best score at -1, a
// total of 0 is posted but -2 is not; the coins are stored in either case.
TEST_F(GamePropertyTest, SetCoinPostsRankFromBestScoreUp) {
  const struct {
    int bestScore;
    int coins;
    bool posted;
  } cases[] = {{5000, 4999, false}, {5000, 5000, true}, {5000, 5001, true},
               {-1, 0, true},       {-1, 3, true},      {-1, -2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "best " << c.bestScore << " coins " << c.coins);
    VantrelBackEnd::bestScore = c.bestScore;
    // The probe lives through all the cases, so old posts must go. The mirrors are left uncleared
    // on purpose of the check below, which then covers every case so far.
    backEnd->rankPosts.clear();
    gp->SetCoin(c.coins, false);
    EXPECT_EQ(backEnd->rankPosts, c.posted ? std::vector<int>{c.coins} : std::vector<int>{});
    EXPECT_EQ(gp->GetCoin(), c.coins);
    EXPECT_TRUE(backEnd->mirrors.empty());  // a plain set mirrors nothing
  }
}

// Follows one stake of 8 through all its effects: 1000 - 8 = 992 is stored, the coin callback runs
// once, and the back-end gets the total both as mirror and as rank. The coin clip plays even
// though coins are taken.
TEST_F(GamePropertyTest, AddCoinStakeStoresNotifiesMirrorsAndPlaysCoinClip) {
  CallbackLog callbacks;
  callbacks.Watch(*gp);
  SoundManager* sound = MakeSoundManager();

  gp->AddCoin(-8, false);

  EXPECT_EQ(gp->GetCoin(), 992);
  EXPECT_EQ(callbacks.calls, (std::vector<std::pair<char, bool>>{{'c', false}}));
  EXPECT_EQ(backEnd->mirrors,
            (std::vector<std::pair<VantrelBackEnd::GameDbType, int>>{{VantrelBackEnd::GameDbType::COIN, 992}}));
  EXPECT_EQ(backEnd->rankPosts, std::vector<int>{992});  // bestScore still -1
  EXPECT_EQ(sound->soundAudioSource->history(), std::vector<std::string>{"coinGetClip"});
}

TEST_F(GamePropertyTest, AddCoinPassesTheCountingFlag) {
  CallbackLog callbacks;
  callbacks.Watch(*gp);
  gp->AddCoin(500, true);
  EXPECT_EQ(gp->GetCoin(), 1500);
  EXPECT_EQ(callbacks.calls, (std::vector<std::pair<char, bool>>{{'c', true}}));
}

// The sound manager exists here, so the empty history comes from the setting and not from a
// missing player. The coins still arrive: 1000 + 10 = 1010.
TEST_F(GamePropertyTest, AddCoinWithSoundOffPlaysNothing) {
  SoundManager* sound = MakeSoundManager();
  gp->SetSoundOn(false);
  gp->AddCoin(10, true);
  EXPECT_TRUE(sound->soundAudioSource->history().empty());
  EXPECT_EQ(gp->GetCoin(), 1010);
}

TEST_F(GamePropertyTest, CouponAddsNotifyOnlyTheirCallbackAndPlayNothing) {
  CallbackLog callbacks;
  callbacks.Watch(*gp);
  SoundManager* sound = MakeSoundManager();

  gp->AddVipCoupon(2, true);
  EXPECT_EQ(gp->GetVipCoupon(), 2);
  EXPECT_EQ(callbacks.calls, (std::vector<std::pair<char, bool>>{{'v', true}}));

  gp->AddVVipCoupon(3, false);
  EXPECT_EQ(gp->GetVVipCoupon(), 3);
  // The first entry is still the VIP call from above, so the VVIP add contributed just the 'w'
  // entry.
  EXPECT_EQ(callbacks.calls, (std::vector<std::pair<char, bool>>{{'v', true}, {'w', false}}));

  EXPECT_EQ(backEnd->mirrors, (std::vector<std::pair<VantrelBackEnd::GameDbType, int>>{
                                  {VantrelBackEnd::GameDbType::VIP, 2}, {VantrelBackEnd::GameDbType::VVIP, 3}}));
  // With the best score at -1 a coin total of 2 or 3 would have been posted, so the empty list
  // shows that coupons never reach the ranking.
  EXPECT_TRUE(backEnd->rankPosts.empty());
  EXPECT_TRUE(sound->soundAudioSource->history().empty());
  EXPECT_EQ(gp->GetCoin(), 1000);
}

// Plain sets notify as well as adds, so the first set counts one call. The second, made after
// removal by the id that Add returned, must leave the count at 1.
TEST_F(GamePropertyTest, RemovedSubscriberIsNotCalled) {
  int calls = 0;
  const auto id = gp->changeCoinActions.Add([&](bool) { ++calls; });
  gp->SetCoin(1, true);
  gp->changeCoinActions.Remove(id);
  gp->SetCoin(2, true);
  EXPECT_EQ(calls, 1);
}

TEST_F(GamePropertyTest, WalletWorksWithoutBackEndSoundOrSubscribers) {
  // Destroys at once rather than at a later step, so the wallet calls below already run without a
  // back-end. The probe pointer is dangling from here on.
  engine::DestroyImmediate(&backEnd->gameObject());
  ASSERT_EQ(VantrelBackEnd::Instance(), nullptr);
  gp->AddCoin(-8, false);
  gp->AddVipCoupon(1, true);
  gp->AddVVipCoupon(1, true);
  EXPECT_EQ(gp->GetCoin(), 992);
  EXPECT_EQ(gp->GetVipCoupon(), 1);
  EXPECT_EQ(gp->GetVVipCoupon(), 1);
}

TEST_F(GamePropertyTest, TamperedCoinRestartsFromDefault) {
  gp->SetCoin(50, false);
  // Writes the number alone, leaving the companions made for 50. The check no longer fits, so the
  // next read gives the default 1000, and the add ends at 1005 rather than 1000005 or 55.
  engine.prefs().SetInt(GameProperty::COIN, 1000000);
  gp->AddCoin(5, false);
  EXPECT_EQ(gp->GetCoin(), 1005);
}

// Totals stop at the int limits: INT_MAX - 5 plus 10 stays at INT_MAX. The last case steps back
// down from the limit, showing that a full wallet can still be spent from.
TEST_F(GamePropertyTest, WalletTotalsSaturateInsteadOfWrapping) {
  const struct {
    int start;
    int add;
    int total;
  } cases[] = {
      {INT_MAX - 5, 10, INT_MAX}, {INT_MAX, 1, INT_MAX}, {INT_MIN + 5, -10, INT_MIN}, {INT_MAX, -1, INT_MAX - 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.add);
    gp->SetCoin(c.start, false);
    gp->AddCoin(c.add, false);
    EXPECT_EQ(gp->GetCoin(), c.total);
    // A plain set mirrors nothing, so the last mirror is the one from AddCoin. This has to be read
    // before the coupon adds below append their own.
    EXPECT_EQ(backEnd->mirrors.back().second, c.total);
    gp->SetVipCoupon(c.start, false);
    gp->AddVipCoupon(c.add, false);
    EXPECT_EQ(gp->GetVipCoupon(), c.total);
    gp->SetVVipCoupon(c.start, false);
    gp->AddVVipCoupon(c.add, false);
    EXPECT_EQ(gp->GetVVipCoupon(), c.total);
  }
}

TEST_F(GamePropertyTest, ResetAdsPropertyStampsServerBasedNow) {
  gp->SetAdsCoinCount(5);
  gp->SetAdsVipCount(3);
  gp->SetAdsVVipCount(1);
  GameCenter::serverTimeStamp = 1700000000;
  // The stamp counts whole seconds since start, so 2.5 seconds add 2 to the server time.
  RunFor(2.5);
  gp->ResetAdsProperty();
  EXPECT_EQ(gp->GetAdsCoinCount(), 0);
  EXPECT_EQ(gp->GetAdsVipCount(), 0);
  EXPECT_EQ(gp->GetAdsVVipCount(), 0);
  EXPECT_EQ(gp->GetAdsTimestamp(), 1700000002);
}

// After a restart the leaderboard is unread and the maximum is 250: a stored 1024 reads 128, and
// once the best score arrives the spins must keep staking the 128 the plate shows.
TEST_F(GamePropertyTest, TheBetShownBeforeTheBestScoreIsReadIsTheBetStakedAfterIt) {
  EncryptedPrefs::SetInt(GameProperty::BETTING, 1024);
  VantrelBackEnd::bestScore = -1;
  // With a maximum of 250 the highest step that fits is 128, as 256 is too much. The read also
  // stores the lowered bet, which is what the rest of the test relies on.
  EXPECT_EQ(gp->GetBetting(), 128);
  VantrelBackEnd::bestScore = 40000;
  // The maximum is now 10000, so a stored 1024 would be allowed again; 128 comes back because the
  // earlier read replaced it.
  EXPECT_EQ(gp->GetBetting(), 128);
  EXPECT_EQ(EncryptedPrefs::GetInt(GameProperty::BETTING, 0), 128);
}

// The store's checks can be forged (the keys ship with the game), so what is read is kept
// within what the game could have written: the bet on the ladder from 8 to the maximum bet,
// the counters at 0 or more.
TEST_F(GamePropertyTest, ForgedValuesReadWithinWhatTheGameWrites) {
  // Values between steps go down to the lower one, so 24 reads 16, and values under 8 read 8. In
  // the last case 2047 / 4 is cut to 511, just short of 512, so the bet drops to 256.
  const struct {
    int stored, bestScore, bet;
  } bets[] = {
      {-8, -1, 8},      {INT_MIN, -1, 8},      {0, -1, 8},       {9, -1, 8},
      {24, -1, 16},     {128, -1, 128},        {256, -1, 128},   {INT_MAX, -1, 128},
      {256, 1024, 256}, {INT_MAX, 4096, 1024}, {512, 2047, 256},
  };
  for (const auto& c : bets) {
    SCOPED_TRACE(std::to_string(c.stored) + " with a best score of " + std::to_string(c.bestScore));
    VantrelBackEnd::bestScore = c.bestScore;
    // Goes through EncryptedPrefs so that the companions fit the value. A raw write would fail the
    // check and read as the default, never reaching the range limits under test.
    EncryptedPrefs::SetInt(GameProperty::BETTING, c.stored);
    EXPECT_EQ(gp->GetBetting(), c.bet);
  }
  const struct {
    const std::string* key;
    int (GameProperty::*get)() const;
  } counters[] = {
      {&GameProperty::SESSION_COUNT, &GameProperty::GetSessionCount},
      {&GameProperty::SPIN_COUNT, &GameProperty::GetSpinCount},
      {&GameProperty::RACE_WIN_COUNT, &GameProperty::GetRaceWinCount},
      {&GameProperty::REVIEW_CHECK_SPIN_COUNT, &GameProperty::GetReviewCheckSpinCount},
      {&GameProperty::ADS_COIN_COUNT, &GameProperty::GetAdsCoinCount},
      {&GameProperty::ADS_VIP_COUNT, &GameProperty::GetAdsVipCount},
      {&GameProperty::ADS_VVIP_COUNT, &GameProperty::GetAdsVVipCount},
      {&GameProperty::ADS_TIMESTAMP, &GameProperty::GetAdsTimestamp},
  };
  for (const auto& c : counters) {
    SCOPED_TRACE(*c.key);
    EncryptedPrefs::SetInt(*c.key, INT_MIN);
    EXPECT_EQ((gp->*c.get)(), 0);
    // An ordinary count must come back unchanged, or a getter that returned 0 for everything would
    // pass the check above.
    EncryptedPrefs::SetInt(*c.key, 7);
    EXPECT_EQ((gp->*c.get)(), 7);
  }
}

// Fails if coins or handlers leak from one test into the next, through the store or through the
// shared wallet object.
TEST_F(GamePropertyTest, EachTestStartsFromAFreshStore) {
  // Paired with the tests above that wrote coins: the singleton keeps no value of its own.
  EXPECT_EQ(gp->GetCoin(), 1000);
  EXPECT_TRUE(gp->changeCoinActions.Empty());
}

// Without keys a write still happens but cannot be verified on reading, so the stored 5 is visible
// in the raw store while the getter answers with the default 1000.
TEST(GamePropertyKeys, MissingKeysAreLoggedAndValuesReadDefault) {
  engine::Engine e;  // no settings loaded
  e.log().StartCapture();
  GameProperty* gp = GameProperty::Instance();
  gp->Initialize();
  EXPECT_TRUE(e.log().ContainsText("prefs.privateKey"));
  gp->SetCoin(5, false);
  EXPECT_EQ(gp->GetCoin(), 1000);
  EXPECT_EQ(e.prefs().GetInt("coin"), 5);  // the value itself is written
}

// The store's integrity keys are 20 and five times 8 letters or digits; anything else is a
// broken installation, said in one line, and no value verifies (as without keys).
TEST(GamePropertyKeys, KeysOfTheWrongCountOrLengthAreRefused) {
  const char* const good = "qYlRoip6QLsZHRDZ1HC6";
  const std::vector<std::string> salts = {"j3epFQZp", "dk45R2PX", "V4mJuqLf", "UGQQCGYz", "dSlFTckA"};
  // Each case spoils one thing, a length, a character or the count, and keeps the rest valid, so a
  // refusal can be traced to that one change.
  const struct {
    const char* what;
    std::string privateKey;
    std::vector<std::string> saltKeys;
  } cases[] = {
      {"a short private key", "short", salts},
      {"a private key with a space", "qYlRoip6QLsZHRDZ1H 6", salts},
      {"four salt keys", good, {salts.begin(), salts.end() - 1}},
      {"a long salt key", good, {"j3epFQZpX", "dk45R2PX", "V4mJuqLf", "UGQQCGYz", "dSlFTckA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case brings its own log, settings and store, so neither a message nor
    // a coin value from an earlier case can satisfy the checks.
    engine::Engine e;
    e.log().StartCapture();
    e.settings().Set("prefs.privateKey", c.privateKey);
    e.settings().Set("prefs.saltKeys", c.saltKeys);
    GameProperty* gp = GameProperty::Instance();
    // Has to come after the settings are filled in, since this call is where the keys are examined
    // and refused.
    gp->Initialize();
    EXPECT_TRUE(e.log().ContainsText("integrity keys")) << c.what;
    gp->SetCoin(5, false);
    EXPECT_EQ(gp->GetCoin(), 1000);
  }
  // The counterpart with all keys valid: nothing is logged and the 5 coins read back, which shows
  // that the refusals above came from the altered keys and not from the setup.
  engine::Engine e;
  e.log().StartCapture();
  e.settings().Set("prefs.privateKey", good);
  e.settings().Set("prefs.saltKeys", salts);
  GameProperty::Instance()->Initialize();
  EXPECT_TRUE(e.log().Captured().empty());
  GameProperty::Instance()->SetCoin(5, false);
  EXPECT_EQ(GameProperty::Instance()->GetCoin(), 5);
}

}  // namespace
