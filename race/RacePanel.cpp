#include "race/RacePanel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "analytics/GACenter.h"
#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/tween/tween.h"
#include "engine/tween/wait_for_completion.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/Extensions.h"
#include "foundation/GameProperty.h"
#include "slot/BigWinBanner.h"
#include "slot/RaceMathematics.h"
#include "slot/SlotMachine.h"
#include "slot/SoundManager.h"
#include "ui/BackButtonController.h"
#include "ui/MainPanel.h"
#include "ui/UIController.h"
#include "ui/VipMainPanel.h"

namespace {

// The card in play comes forward to this place in its row's parent (design pixels).
constexpr engine::Vec3 kFrontPosition{0, 150, 0};
// Shared by the scaling and the move in PresentCard. Only the move is awaited, so the scaling
// should not be given a longer time.
constexpr float kPresentSeconds = 1.0f;
constexpr float kTurnSeconds = 0.3f;
constexpr float kCloseSeconds = 1.0f;  // the pause after the last card or a loss
constexpr float kDimAlpha = 0.15f;     // the cards not in play while a guess is awaited

// A doubled pot stops at the largest 32-bit value instead of wrapping to a negative one.
std::int32_t DoublePot(std::int32_t pot) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Comparing with half the maximum avoids the overflow itself: 1073741823 still doubles to
  // 2147483646, while 1073741824 gives 2147483647.
  return pot > kMax / 2 ? kMax : pot * 2;
}

// The helpers accept null, so a reference left unwired in the scene skips that element and the
// race goes on.
void SetShown(engine::GameObject* object, bool value) {
  if (object) object->SetActive(value);
}

void SetShown(engine::Label* label, bool value) {
  if (label) label->gameObject().SetActive(value);
}

void SetText(engine::Label* label, const std::string& text) {
  if (label) label->text = text;
}

void LogGame(const std::string& action) {
  Vantrel::GACenter::Instance()->LogEvent(Vantrel::GACenter::CATEGORY::GAME, action);
}

// Takes a pointer to a SoundManager member, so the clip is looked up only once an instance is
// known to exist; without one the call is silent.
void PlaySound(std::shared_ptr<const engine::AudioClip> SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(sound->*clip);
}

void ShowCenterModeLabel() {
  UIController* hub = UIController::Instance();
  if (hub && hub->vipMainPanel && hub->vipMainPanel->centerModeLabel)
    hub->vipMainPanel->centerModeLabel->gameObject().SetActive(true);
}

}  // namespace

RacePanel::RacePanel() {
  // The strings are the names by which these methods can be called, so renaming one here also
  // means changing whoever uses the name.
  RegisterMethod("UpAction", &RacePanel::UpAction);
  RegisterMethod("DownAction", &RacePanel::DownAction);
  RegisterMethod("RaceAction", &RacePanel::RaceAction);
  RegisterMethod("HoldAction", &RacePanel::HoldAction);
  RegisterMethod("DirectOnFrontCard", &RacePanel::DirectOnFrontCard);
  RegisterMethod("MakeRandomCard", &RacePanel::MakeRandomCard);
}

// Writes the label at once. Survive and HoldAction let the label count instead, so there it trails
// behind the true value.
void RacePanel::SetScore(std::int32_t value) {
  score = value;
  SetText(scoreLabel, std::to_string(value));
}

int RacePanel::TicketCount(int stake) {
  // The prize rule lives with the race odds; every stake the machine takes is at least 8,
  // and a smaller one (no prize there) still shows one ticket.
  return std::max(1, RaceMathematics::CouponPrize(stake));
}

// --- opening ---

namespace {
// While a race runs the back key must not open the settings panel over it.
constexpr const char* kBackBlocker = "race";
}  // namespace

void RacePanel::OnEnable() {
  BackButtonController::Instance()->AddBlockExitList(kBackBlocker);
  currentIndex = 0;
  bClickHold = false;
  SlotMachine* machine = SlotMachine::Instance();
  SetScore(machine ? machine->score : 0);
  MakeRandomCard();
  StartCoroutine(PresentCard());
  SetShown(resultLeftLabel, false);
  SetShown(resultRightLabel, false);
}

void RacePanel::MakeRandomCard() {
  engine::Random& random = engine::Current().random();
  const int faces = static_cast<int>(numberCardSprites.size());
  for (engine::Image* card : openCards)
    if (card && faces > 0) card->sprite = numberCardSprites[random.Range(0, faces)];
  for (engine::Image* card : closeCards)
    if (card) card->sprite = closeSprite;
  // Each face is drawn on its own, so one face can appear on several cards, and the open cards'
  // sprites say nothing about the solutions.
  for (std::int32_t& face : solutions) face = random.Range(0, faces);

  SlotMachine* machine = SlotMachine::Instance();
  // Without a machine the stake counts as 8, the smallest one that earns a ticket; Survive uses
  // the same fallback, so badge and payment agree.
  const std::string ticket = "TICKET\n" + std::to_string(TicketCount(machine ? machine->betting : 8));
  SetText(vipTicketLabel, ticket);
  SetText(vvipTicketLabel, ticket);
}

// --- presentation: the card in play comes forward ---

void RacePanel::DirectOnFrontCard() { StartCoroutine(PresentCard()); }

engine::Routine RacePanel::PresentCard() {
  // Both button groups stay hidden while the card moves, so neither a guess nor RACE can be
  // pressed before it has arrived.
  SetShown(rootRaceHold, false);
  SetShown(rootUpDown, false);
  engine::Image* card = CardInPlay();
  if (!card) co_return;

  engine::Transform& place = card->transform();
  // Recorded before anything below touches the card. Taken later, the values would describe the
  // card at the front, and RestorePendingCard would leave it there.
  pendingSiblingIndex = place.GetSiblingIndex();
  pendingPosition = place.position();
  pendingScale = place.localScale();

  place.SetAsLastSibling();  // drawn above the rest of the row
  engine::Tween::Scale(place, 1.0f, kPresentSeconds);
  SlotMachine* machine = SlotMachine::Instance();
  const bool normal = machine && machine->gameType == SlotMachine::GAME_TYPE::NORMAL;
  // The badges announce what surviving this card pays: index 3 is the fourth card, index 4 the
  // fifth. They appear only in the NORMAL game type.
  SetShown(vipRoot, normal && currentIndex == 3);
  SetShown(vvipRoot, normal && currentIndex == 4);

  co_await engine::WaitForCompletion(engine::Tween::LocalMove(place, kFrontPosition, kPresentSeconds));

  SetShown(rootUpDown, true);
  // Dims every card, the one in play included, which is why that card is set back to white right
  // after.
  SetTrasparentAllImage(kDimAlpha);
  card->color = engine::Color::White();
}

// --- the guess ---

void RacePanel::UpAction() { DirectToResultCard(true); }
void RacePanel::DownAction() { DirectToResultCard(false); }
void RacePanel::DirectToResultCard(bool bUp) { StartCoroutine(RevealCard(bUp)); }

engine::Routine RacePanel::RevealCard(bool bUp) {
  // Hidden before the first wait, so a second press cannot start another reveal while the card is
  // turning.
  SetShown(rootUpDown, false);
  SetShown(rootRaceHold, false);
  engine::Image* card = CardInPlay();
  if (!card) co_return;

  co_await engine::WaitForCompletion(engine::Tween::Rotate(card->transform(), {0, 90, 0}, kTurnSeconds));

  // Edge-on now: the face goes on unseen and the card turns straight back.
  SetShown(resultLeftLabel, true);
  SetShown(resultRightLabel, true);
  SetShown(vipRoot, false);
  SetShown(vvipRoot, false);
  const int face = solutions[currentIndex];
  // A face without a sprite leaves the card back showing; the guess is still judged by the index.
  if (face >= 0 && face < static_cast<int>(numberCardSprites.size())) card->sprite = numberCardSprites[face];
  card->transform().SetEulerAngles({0, 0, 0});

  GameProperty* property = GameProperty::Instance();
  // A loss is the default, and the pivot is tested first, so it draws for either guess. With the
  // pivot at 4, face 2 wins on Down and loses on Up; face 6 does the reverse.
  std::string outcome = "LOSE";
  if (face == PIVOT_FACE) {
    outcome = "DRAW";
    PlaySound(&SoundManager::drawClip);
  } else if ((face < PIVOT_FACE && !bUp) || (face > PIVOT_FACE && bUp)) {
    outcome = "WIN";
    PlaySound(&SoundManager::winClip);
    // Counts won guesses, not finished races: one race can add up to five, and a draw adds none.
    property->AddRaceWinCount();
  } else {
    PlaySound(&SoundManager::loseClip);
  }
  SetText(resultLeftLabel, outcome);
  SetText(resultRightLabel, outcome);

  if (outcome == "LOSE")
    Lose(*card);
  else
    Survive(*card, outcome == "WIN");
}

namespace {
// The coupons of a race survived to its end: n VIP at the fourth card, n VVIP at the fifth.
std::string CouponPrize(int n) {
  const std::string count = std::to_string(n);
  return "+" + count + " VIP  +" + count + " VVIP " + (n == 1 ? "coupon" : "coupons");
}
}  // namespace

void RacePanel::Survive(engine::Image& card, bool bWin) {
  SlotMachine* machine = SlotMachine::Instance();
  const int tickets = TicketCount(machine ? machine->betting : 8);
  GameProperty* property = GameProperty::Instance();
  if (currentIndex == 3) {
    property->AddVipCoupon(tickets, true);
    LogGame("vip_reward");
  }
  SetTrasparentAllImage(1.0f);
  if (bWin) {
    card.color = WIN_TINT;
    score = DoublePot(score);
  }

  if (currentIndex < CARD_COUNT - 1) {
    if (scoreLabel) Vantrel::Extensions::Counting(*scoreLabel, score);
    SetShown(rootRaceHold, true);
    return;
  }

  // The fifth card survived: the race pays out and ends by itself.
  property->AddVVipCoupon(tickets, true);
  LogGame("vvip_reward");
  property->AddCoin(score, true);
  // Five cards survived deserve a big win's moment, the coins flying to the wallet.
  if (SlotMachine* machine = SlotMachine::Instance(); machine && machine->bigWinBanner) {
    machine->bigWinBanner->Show("RACE WON", score, CouponPrize(tickets));
    machine->bigWinBanner->Burst();
  }
  engine::Image* played = &card;
  if (scoreLabel) {
    Vantrel::Extensions::Counting(*scoreLabel, 0, [played] { played->color = engine::Color::White(); });
    // A still move of the label serves as the 1 s pause before the panel closes.
    engine::Transform& label = scoreLabel->transform();
    engine::Tween::MoveZ(label, label.position().z, kCloseSeconds).OnComplete([self = engine::Weak<RacePanel>(this)] {
      if (self) self->gameObject().SetActive(false);
    });
  } else {
    gameObject().SetActive(false);
  }
}

void RacePanel::Lose(engine::Image& card) {
  card.color = LOSE_TINT;
  // The pot is emptied before the pause, and no coins are added on this path.
  SetScore(0);
  engine::Image* played = &card;
  // A still move of the panel serves as the 1 s pause before it closes.
  engine::Tween::MoveZ(transform(), 0.0f, kCloseSeconds).OnComplete([self = engine::Weak<RacePanel>(this), played] {
    if (!self) return;
    self->gameObject().SetActive(false);
    played->color = engine::Color::White();
  });
}

// --- after a win or a draw ---

void RacePanel::RaceAction() {
  // The pot is being banked, or the last card is played: nothing to race on.
  if (bClickHold || currentIndex >= CARD_COUNT - 1) return;
  if (engine::Image* card = CardInPlay()) card->color = engine::Color::White();
  // Must run before the index moves on: RestorePendingCard acts on the card at currentIndex, so
  // afterwards it would put the next card in the played card's place.
  RestorePendingCard();
  ++currentIndex;
  StartCoroutine(PresentCard());
  SetShown(resultLeftLabel, false);
  SetShown(resultRightLabel, false);
  // Logs the index of the card now coming forward, so the first RACE of a race is "race_1".
  LogGame("race_" + std::to_string(currentIndex));
}

void RacePanel::HoldAction() {
  if (bClickHold) return;  // the pot is banked once
  // RaceAction checks this flag too, so the race cannot continue while the label counts down.
  // `score` keeps its value after banking; the flag alone stops a second payment.
  bClickHold = true;
  GameProperty::Instance()->AddCoin(score, true);

  // A race opened on a win of 0 shows 0 already; the counting would never complete.
  if (!scoreLabel || Vantrel::Extensions::ShownInteger(scoreLabel->text) == 0)
    gameObject().SetActive(false);
  else
    Vantrel::Extensions::Counting(*scoreLabel, 0, [self = engine::Weak<RacePanel>(this)] {
      if (self) self->gameObject().SetActive(false);
    });

  // The index is that of the last card played, so banking right after the first card logs
  // "hold_0".
  LogGame("hold_" + std::to_string(currentIndex));
  if (UIController* hub = UIController::Instance()) hub->CheckInappReview();
}

// Closing the game during a race banks the pot the player has not lost yet, as HOLD would;
// the save that follows every component's quit keeps it.
void RacePanel::OnApplicationQuit() {
  if (gameObject().activeInHierarchy() && !bClickHold && score > 0) HoldAction();
}

// --- closing ---

void RacePanel::OnDisable() {
  BackButtonController::Instance()->RemoveBlockExitList(kBackBlocker);
  if (MainPanel* main = MainPanel::Instance(); main && main->rewardLabel) main->rewardLabel->text = "";
  ShowCenterModeLabel();
  RestorePendingCard();
  SetTrasparentAllImage(1.0f);
  if (SlotMachine::bAuto)
    if (SlotMachine* machine = SlotMachine::Instance()) machine->DoRoulette();
}

void RacePanel::RestorePendingCard() {
  engine::Image* card = CardInPlay();
  if (!card) return;
  engine::Transform& place = card->transform();
  // World position but local scale, matching how PresentCard read them.
  place.SetPosition(pendingPosition);
  place.SetSiblingIndex(pendingSiblingIndex);
  place.SetLocalScale(pendingScale);
}

void RacePanel::SetTrasparentAllImage(float tranparent) {
  // White at the given alpha replaces the whole colour, so a win or loss tint goes as well.
  const engine::Color tint{1, 1, 1, tranparent};
  for (engine::Image* card : openCards)
    if (card) card->color = tint;
  for (engine::Image* card : closeCards)
    if (card) card->color = tint;
}

// Null for an index outside the list or an unwired entry; the callers test for it and skip their
// work on the card.
engine::Image* RacePanel::CardInPlay() const {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(closeCards.size())) return nullptr;
  return closeCards[currentIndex];
}

// --- scene copies and the dump ---

void RacePanel::RemapReferences(const engine::CloneMap& map) {
  // Taken by reference so that Remap can replace the pointer inside the vector. A new scene
  // pointer needs a line here too; sprites are plain strings and need none.
  for (engine::Image*& card : openCards) map.Remap(card);
  for (engine::Image*& card : closeCards) map.Remap(card);
  map.Remap(scoreLabel);
  map.Remap(rootUpDown);
  map.Remap(rootRaceHold);
  map.Remap(vipRoot);
  map.Remap(vvipRoot);
  map.Remap(vipTicketLabel);
  map.Remap(vvipTicketLabel);
  map.Remap(resultLeftLabel);
  map.Remap(resultRightLabel);
}

void RacePanel::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  // References are written as paths, since raw pointers would mean nothing in the dump.
  auto paths = [](const std::vector<engine::Image*>& images) {
    nlohmann::json list = nlohmann::json::array();
    for (const engine::Image* image : images) list.push_back(engine::RefPath(image));
    return list;
  };
  out["openCards"] = paths(openCards);
  out["closeCards"] = paths(closeCards);
  out["numberCardSprites"] = numberCardSprites;
  out["closeSprite"] = closeSprite;
  out["scoreLabel"] = engine::RefPath(scoreLabel);
  out["rootUpDown"] = engine::RefPath(rootUpDown);
  out["rootRaceHold"] = engine::RefPath(rootRaceHold);
  out["vipRoot"] = engine::RefPath(vipRoot);
  out["vvipRoot"] = engine::RefPath(vvipRoot);
  out["vipTicketLabel"] = engine::RefPath(vipTicketLabel);
  out["vvipTicketLabel"] = engine::RefPath(vvipTicketLabel);
  out["resultLeftLabel"] = engine::RefPath(resultLeftLabel);
  out["resultRightLabel"] = engine::RefPath(resultRightLabel);
  out["currentIndex"] = currentIndex;
  // The dump shows the faces of cards not yet turned, together with the rest of the race's state.
  out["solutions"] = solutions;
  out["score"] = score;
  out["bClickHold"] = bClickHold;
  out["pendingPosition"] = engine::ToJson(pendingPosition);
  out["pendingScale"] = engine::ToJson(pendingScale);
  out["pendingSiblingIndex"] = pendingSiblingIndex;
}
