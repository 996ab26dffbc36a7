#pragma once
// The race: a five-card higher-or-lower gamble on a spin's win (the pot). The face-down cards
// are played in order; for each the player guesses Up (above the pivot face) or Down (below).
// A right guess doubles the pot, the pivot itself is a draw, a wrong guess loses the pot.
// Surviving the fourth card pays VIP coupons, the fifth VVIP coupons and the pot in coins.
//
// The panel opens a fresh race every time it is enabled and tidies up whenever it is
// disabled; nothing of a race is stored.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

class RacePanel : public engine::Component {
  ENGINE_COMPONENT(RacePanel)
 public:
  static constexpr int CARD_COUNT = 5;  // face-down cards in one race
  static constexpr int PIVOT_FACE = 4;  // index of the face that draws
  // The card in play after a won or lost guess: green and red, pale enough that the face's
  // numeral, in any colour, keeps most of its contrast through them (card_tint_test.cpp).
  static constexpr engine::Color WIN_TINT{0.6f, 1.0f, 0.6f, 1};
  static constexpr engine::Color LOSE_TINT{1.0f, 0.8f, 0.8f, 1};

  RacePanel();

  // --- wired in the scene ---
  std::vector<engine::Image*> openCards;       // face-up decoration, a random face each
  std::vector<engine::Image*> closeCards;      // the face-down cards, played 0 to 4
  std::vector<std::string> numberCardSprites;  // faces, lowest to highest
  std::string closeSprite;                     // the card back
  engine::Label* scoreLabel = nullptr;         // the pot
  engine::GameObject* rootUpDown = nullptr;    // Up and Down buttons
  engine::GameObject* rootRaceHold = nullptr;  // RACE and HOLD buttons
  engine::GameObject* vipRoot = nullptr;       // VIP-coupon badge, with the fourth card
  engine::GameObject* vvipRoot = nullptr;      // VVIP-coupon badge, with the fifth card
  engine::Label* vipTicketLabel = nullptr;
  engine::Label* vvipTicketLabel = nullptr;
  engine::Label* resultLeftLabel = nullptr;   // "DRAW", "WIN" or "LOSE"
  engine::Label* resultRightLabel = nullptr;  // always the same as the left one

  // --- one race ---
  std::int32_t currentIndex = 0;                     // the card in play
  std::array<std::int32_t, CARD_COUNT> solutions{};  // face index of each face-down card
  std::int32_t score = 0;                            // the pot
  bool bClickHold = false;                           // HOLD already pressed in this race
  engine::Vec3 pendingPosition{};                    // world position of the card in play before it came forward
  engine::Vec3 pendingScale{1, 1, 1};                // its local scale then
  std::int32_t pendingSiblingIndex = 0;              // its drawing order then

  std::int32_t Score() const { return score; }
  void SetScore(std::int32_t value);  // also writes the pot label

  // Coupons paid for the fourth and fifth cards at a stake (the coin bet, or eight times the
  // coupon stake): 1 + log2(stake / 8), in whole steps; at least 1 for any stake of 8 or more.
  static int TicketCount(int stake);

  // --- buttons ---
  void UpAction();
  void DownAction();
  void RaceAction();  // the played card back to its place, the next one forward
  void HoldAction();  // banks the pot and closes the panel

  void DirectToResultCard(bool bUp);             // reveals the card in play for that guess
  void DirectOnFrontCard();                      // brings the card in play forward
  void MakeRandomCard();                         // deals the cards, writes the badge texts
  void SetTrasparentAllImage(float tranparent);  // every card white at that alpha

  // --- life cycle ---
  void OnEnable() override;           // opens a race
  void OnDisable() override;          // closes it
  void OnApplicationQuit() override;  // a pot still in play is banked, as HOLD does
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  engine::Routine PresentCard();
  engine::Routine RevealCard(bool bUp);
  void Survive(engine::Image& card, bool bWin);  // a win or a draw on the card in play
  void Lose(engine::Image& card);
  void RestorePendingCard();
  engine::Image* CardInPlay() const;
};
