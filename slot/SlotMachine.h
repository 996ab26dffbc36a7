#pragma once
// The three-by-three machine: takes the stake of the current mode, spins the nine reel cells,
// evaluates the eight pay lines 3.5 seconds later and hands the win to the player's choice
// between holding it and gambling it in the race. Also draws the winning lines and launches
// the flying coin icons.

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "slot/LineEvaluation.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

class BigWinBanner;
class SlotRoulette;

class SlotMachine : public engine::Component {
  ENGINE_COMPONENT(SlotMachine)
 public:
  using GAME_TYPE = SlotGameType;  // NORMAL (coins), VIP, VVIP (coupons)
  using LINE_TYPE = SlotLineType;  // the eight pay lines, in evaluation order

  static constexpr float MaxRouletteTime = 3.5f;  // seconds from a spin's start to its evaluation
  static constexpr float HalfSlotSize = 0.82f;    // half a cell's edge, world units
  static constexpr int kCellCount = LineEvaluation::kCellCount;
  static constexpr int kLineCount = LineEvaluation::kLineCount;

  // The machine in the scene; set when the scene creates it, null while there is none.
  static SlotMachine* Instance();

  static inline bool bAuto = false;  // auto spin; flipped by the main and VIP panels' auto buttons

  int betting = 8;  // bet of the current spin in coins (a coupon stake counts 8 coins each)
  int score = 0;    // win of the current spin in coins, waiting for HOLD or the race
  GAME_TYPE gameType = GAME_TYPE::NORMAL;

  std::array<SlotRoulette*, kCellCount> slotRoulettes{};  // by cell number, row by row from the top left

  // Symbol sets: a sprite's position is its symbol index in the pay tables.
  std::vector<std::string> fruiteSprites;           // NORMAL
  std::vector<std::string> normalVipFruiteSprites;  // VIP
  std::vector<std::string> vvipFruiteSprites;       // VVIP

  // Cell backgrounds ("cells/match_bg", "cells/normal_bg").
  std::string matchBgSprite;
  std::string normalBgSprite;

  engine::GameObject* slotLineTemplate = nullptr;  // inactive object with a world-space LineRenderer
  engine::GameObject* slotLineRoot = nullptr;      // drawn lines live here until the next spin

  engine::Label* lineMatchCountLabel = nullptr;  // "3 Line Match"
  engine::GameObject* spinPanel = nullptr;       // normal-mode spin controls
  engine::GameObject* bettingPanel = nullptr;    // the HOLD / RACE choice shown after a win
  engine::GameObject* vipSpinPanel = nullptr;    // VIP-mode spin controls; may be absent

  // Flying icons: where they fly (the wallet labels), what flies and where it lives.
  engine::GameObject* floatingCoinObject = nullptr;
  engine::GameObject* floatingVipObject = nullptr;
  engine::GameObject* floatingVVipObject = nullptr;
  engine::GameObject* coinIconTemplate = nullptr;  // carries a FlotingCoin; every flight uses it
  engine::GameObject* vipIconTemplate = nullptr;
  engine::GameObject* vvipIconTemplate = nullptr;
  engine::GameObject* mainCanvas = nullptr;
  BigWinBanner* bigWinBanner = nullptr;  // a big win's moment; may be absent

  // The cells of each LINE_TYPE, built when the component is created.
  std::array<std::array<int, 3>, kLineCount> lineIndexInfo{};

  // Counters of the last evaluation.
  int matchCount = 0;
  int crossCount = 0;
  int horizontalCount = 0;
  int verticalCount = 0;
  int centerCrossCount = 0;

  SlotMachine();

  // --- the spin ---
  void DoRoulette();          // spin buttons; "DoRoulette" by name during auto spin
  void MakeResultLines();     // "MakeResultLines" by name, MaxRouletteTime after DoRoulette
  void HoldButtonAction();    // forwards to the main panel's hold; "HoldButtonAction" by name
  void RaceButtonAction();    // opens the race for the current win
  void CellStopped();         // a reel cell came to rest: its click; the whirr ends at the last
  bool bNextBetting() const;  // whether the normal-mode bet may be doubled
  int Betting() const { return betting; }
  void SetBetting(int value) { betting = value; }

  // --- the current mode's symbol set ---
  const std::vector<std::string>& GetSpriteArray() const;
  const std::string& GetSpriteByIndex(int index) const;  // empty when out of the set
  int GetRandomSpriteIndex() const;                      // uniform in 0 .. size - 1
  const std::string& GetRandomSprite() const;

  // The board of the mode just entered: its own symbols, no win line or lit cell of the last
  // spin of the mode before.
  void ShowModeBoard();

  // --- win presentation ---
  void DrawSlotLine(LINE_TYPE lineType);
  // Launches `num` coin icons from the world position `start` to the wallet label of
  // `coinType`, and 0.8 s later counts the coin label to the wallet.
  void SpawnFloatingCoin(int num, engine::Vec3 start, GAME_TYPE coinType);
  void TestSpawnCoin(int num);

  void Awake() override;
  void OnDestroy() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void SetSpinControls(bool interactable);  // the main panel's VIP-slot, spin and home buttons, the VIP spin button
  bool TakeStake();                         // false (and the player told) when the wallet does not cover it
  std::array<int, kCellCount> CellSymbols() const;
  void ShowWin();  // the win label counts up to score; the VIP mode label steps aside

  int stoppedCells_ = 0;  // cells at rest in the spin under way
};
