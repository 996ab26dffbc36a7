#pragma once
// The game's link to the back-end service: the cloud copy of the wallet (one "user" row per
// Google-linked account) and the rich rank (the "Leaderboard" row whose "rich" column the
// rank table ranks), plus the one retry rule for an expired access token.
//
// A scene component: Instance() is the one in the scene, null while there is none. Its state
// is static, shared by the whole program. It also holds the game's back-end client
// (GetClient), which the login, ranking and settings panels use too.
//
// The cloud row is kept current by CloudRow (VantrelBackEndCloudRow.h): the latest totals,
// written whenever they change, tried again until acknowledged, and written at quit.
//
// Threads. The cloud row's answers are handled on the main thread; the "Leaderboard" read and
// the rank post come back on worker threads of the client, which only store single values
// (bestScore, the row's in-date) and may refresh the token there. A token refresh that fails
// for good shows the login panel again, through the main-thread dispatcher.

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace platform::backend {
class Answer;
class Client;
}  // namespace platform::backend

class VantrelBackEnd : public engine::Component {
  ENGINE_COMPONENT(VantrelBackEnd)
 public:
  // Wallet column of the cloud game-data row; any other value writes "coin".
  enum class GameDbType { COIN = 0, VIP = 1, VVIP = 2 };

  static constexpr const char* kUserTable = "user";
  static constexpr const char* kLeaderboardTable = "Leaderboard";
  static constexpr const char* kRichColumn = "rich";
  // Logged when a token refresh fails for a reason that needs a new login.
  static constexpr const char* kBackToLoginLog = "게임 접속에 문제가 발생했습니다. 로그인 화면으로 돌아갑니다";

  // Highest coin total on the leaderboard as last read; -1 until read. Written by the
  // client's answering threads.
  static inline std::atomic<int> bestScore = -1;
  // The in-date key of the account's "user" row; empty until a read or an insert learns it,
  // never cleared during a run. Guarded: answering threads write it.
  static std::string userRowIndate();
  static void SetUserRowIndate(const std::string& inDate);

  static VantrelBackEnd* Instance() { return instance_.get(); }

  // --- the game's back-end client ---
  // The installed client; on first use one is made from the settings (the embedded service,
  // or a server at "backend.url"). Main thread for the first use.
  static std::shared_ptr<platform::backend::Client> GetClient();
  // Replaces the client (null: made afresh on next use). The old one stops its threads.
  static void SetClient(std::shared_ptr<platform::backend::Client> client);
  // The rank table that the rich rank fills and the ranking panel reads (setting
  // "backend.rankTableId").
  static std::string RankTableId();

  // --- the cloud row and the rich rank ---
  // How long quitting waits for the cloud row to take the last totals.
  static constexpr std::chrono::milliseconds kQuitWait{3000};

  // Makes sure a Google-linked account has a cloud row: inserts one with these totals when
  // the account has none; otherwise only learns its key.
  void UpdateGameDB(int coin, int vip, int vvip);
  // Writes one wallet column of the cloud row (Google-linked accounts only), retried until
  // the row acknowledges it. Virtual so tests can watch it.
  virtual void UpdateGameDB(GameDbType dbType, int value);
  // A Google login succeeded (any thread): the account's e-mail is known from now on (the
  // settings panel shows it) and its cloud row is made from this wallet when it has none, in
  // this very session.
  static void OnGoogleSession(const platform::backend::Answer& federationLogin);
  // The token refresh rule on a worker, for an answer that found the session refused.
  static void RefreshAccessTokenLater();
  // Posts a coin total as the account's rich score unless the stored one is higher. Virtual
  // so tests can watch it.
  virtual void UpdateRichKingRank(int value);
  // Refreshes the access token (blocking), at most `maxRepeatCount` attempts; true when one
  // succeeded. Any thread but the main one.
  static bool RefreshAccessToken(int maxRepeatCount);

  void Awake() override;
  void Update() override;             // a cloud row write whose retry time has come
  void OnApplicationQuit() override;  // the last totals to the cloud row, waited for at most kQuitWait
  void OnDestroy() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  static inline engine::Weak<VantrelBackEnd> instance_;
};
