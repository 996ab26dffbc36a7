#pragma once
// The game's link to the back-end service: the cloud copy of the wallet and the leaderboard.
// For now only the face the wallet calls; the cloud mirror lands with the account work.
// A scene component: Instance() is the one in the scene, null while there is none.

#include <atomic>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

class VantrelBackEnd : public engine::Component {
  ENGINE_COMPONENT(VantrelBackEnd)
 public:
  // Wallet column of the cloud game-data row.
  enum class GameDbType { COIN = 0, VIP = 1, VVIP = 2 };

  // Highest coin total on the leaderboard as last read; -1 until read. Written by the
  // back-end's answering threads.
  static inline std::atomic<int> bestScore = -1;

  static VantrelBackEnd* Instance() { return instance_.get(); }

  // Posts a coin total as the player's leaderboard score. Virtual so tests can watch it.
  virtual void UpdateRichKingRank(int score);
  // Mirrors one wallet column to the cloud row. Virtual so tests can watch it.
  virtual void UpdateGameDB(GameDbType type, int value);

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Weak<VantrelBackEnd> instance_;
};
