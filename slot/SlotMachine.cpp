/*
 * Runs one spin from stake to win. DoRoulette charges the wallet through TakeStake, starts the
 * cells and schedules MakeResultLines by name; that reads each cell's goalIndex, has
 * LineEvaluation score the board, lights and draws the matched lines, and then offers the win,
 * collects it automatically or spins again. The stake is stored in betting and the win in score,
 * which the evaluation and the win display share. The spin controls are off from the start of a
 * paid spin until a result leaves the next move to the player. Panels, sounds and cells are looked
 * up through pointers that may be null, and a missing one is skipped.
 */
#include "slot/SlotMachine.h"

#include <nlohmann/json.hpp>

#include "analytics/GACenter.h"
#include "engine/engine.h"
#include "engine/scene/inspector.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_renderer.h"
#include "foundation/Extensions.h"
#include "foundation/GameProperty.h"
#include "race/RacePanel.h"
#include "slot/BigWinBanner.h"
#include "slot/FlotingCoin.h"
#include "slot/SlotRoulette.h"
#include "slot/SoundManager.h"
#include "ui/MainPanel.h"
#include "ui/UIController.h"
#include "ui/VipMainPanel.h"

namespace {

// Held weakly, so this pointer does not own the machine. Awake sets it and OnDestroy clears it.
engine::Weak<SlotMachine> instance;
// Lives at namespace scope because GetSpriteByIndex returns it by reference; a local string would
// leave the caller with a dangling reference.
const std::string kNoSprite;

constexpr float kAutoSpinDelay = 0.5f;   // seconds from a spin without a win to the next
constexpr float kAutoHoldDelay = 0.3f;   // seconds from a win to its automatic HOLD
constexpr float kCoinCountDelay = 0.8f;  // seconds from a coin launch to counting the coin label
// Turns a coupon stake into the coin bet the evaluation works with: 5 coupons staked give a bet of
// 40.
constexpr int kBetPerCoupon = 8;         // a coupon of stake plays like 8 coins of bet
// The win label counts up from 0: quickly, or slowly for a big win.
constexpr float kWinCountSeconds = 0.4f;
constexpr float kBigWinCountSeconds = 1.2f;

// Null when there is no UIController or it has no VIP panel, so callers check the result before
// using it.
VipMainPanel* VipPanel() {
  UIController* hub = UIController::Instance();
  return hub ? hub->vipMainPanel : nullptr;
}

void SetInteractable(engine::Button* button, bool value) {
  if (button) button->interactable = value;
}

void SetActive(engine::GameObject* object, bool value) {
  if (object) object->SetActive(value);
}

void Log(const std::string& text) { engine::Current().log().Info(text); }

void LogGameEvent(const std::string& action) {
  Vantrel::GACenter::Instance()->LogEvent(Vantrel::GACenter::CATEGORY::GAME, action);
}

// Takes a pointer to a SoundManager member rather than the clip itself, so the clip is read only
// once a SoundManager is known to exist.
void PlaySound(std::shared_ptr<const engine::AudioClip> SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(sound->*clip);
}

// End points of a drawn line: the two end cells and their offsets in half cells.
struct LineEnds {
  // Offsets are in half cells with y pointing up: {-1, 1} is the top left corner of a cell and {1,
  // 0} the middle of its right edge.
  int firstCell;
  engine::Vec2 firstOffset;
  int secondCell;
  engine::Vec2 secondOffset;
};
// In LINE_TYPE order: rows and columns reach the outer cells' edges, diagonals their corners.
constexpr LineEnds kLineEnds[SlotMachine::kLineCount] = {
    {0, {-1, 0}, 2, {1, 0}}, {3, {-1, 0}, 5, {1, 0}}, {6, {-1, 0}, 8, {1, 0}},  {0, {0, 1}, 6, {0, -1}},
    {1, {0, 1}, 7, {0, -1}}, {2, {0, 1}, 8, {0, -1}}, {0, {-1, 1}, 8, {1, -1}}, {2, {1, 1}, 6, {-1, -1}},
};

}  // namespace

SlotMachine* SlotMachine::Instance() { return instance.get(); }

// Invoke finds methods by these names, so each string must match the one passed to Invoke in
// DoRoulette and MakeResultLines. Renaming one side alone would break the spin's chain of timed
// steps.
SlotMachine::SlotMachine() {
  for (int line = 0; line < kLineCount; ++line) lineIndexInfo[line] = LineEvaluation::kLineCells[line];
  RegisterMethod("DoRoulette", &SlotMachine::DoRoulette);
  RegisterMethod("MakeResultLines", &SlotMachine::MakeResultLines);
  RegisterMethod("HoldButtonAction", &SlotMachine::HoldButtonAction);
}

void SlotMachine::Awake() { instance = this; }

// Clears the pointer only if it still names this object, so a machine that has woken since and
// taken its place stays reachable.
void SlotMachine::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

// --- the spin ---

void SlotMachine::SetSpinControls(bool interactable) {
  if (MainPanel* main = MainPanel::Instance()) {
    SetInteractable(main->vipSlotButton, interactable);
    SetInteractable(main->spinButton, interactable);
    SetInteractable(main->homeButton, interactable);
  }
  if (VipMainPanel* vip = VipPanel()) SetInteractable(vip->spinButton, interactable);
}

// Checks the wallet before touching anything: a refusal returns false with betting and the balance
// unchanged. On success it sets betting in coins and takes the stake in the mode's own currency,
// so 3 VIP coupons cost 3 coupons but play as a bet of 24.
bool SlotMachine::TakeStake() {
  GameProperty* property = GameProperty::Instance();
  switch (gameType) {
    case GAME_TYPE::VVIP: {
      const int stake = VipMainPanel::vipvipBetting;
      if (property->GetVVipCoupon() < stake) {
        if (VipMainPanel* vip = VipPanel()) vip->ShakeTicketLabel();
        if (UIController* hub = UIController::Instance())
          hub->ShowIapPanelOrComeback("Not enough VVIP coupon. Do you want buy or free charge VVIP coupon?");
        Log("Not enough vvip coupon");
        return false;
      }
      betting = stake * kBetPerCoupon;
      property->AddVVipCoupon(-stake, false);
      LogGameEvent("spin_vvip");
      return true;
    }
    case GAME_TYPE::VIP: {
      const int stake = VipMainPanel::vipBetting;
      if (property->GetVipCoupon() < stake) {
        if (VipMainPanel* vip = VipPanel()) vip->ShakeTicketLabel();
        if (UIController* hub = UIController::Instance())
          hub->ShowIapPanelOrComeback("Not enough vip coupon. Do you want buy or free charge vip coupon?");
        Log("Not enough vip coupon");
        return false;
      }
      betting = stake * kBetPerCoupon;
      property->AddVipCoupon(-stake, false);
      LogGameEvent("spin_vip");
      return true;
    }
    case GAME_TYPE::NORMAL:
      break;
  }
  // NORMAL leaves the switch and is paid here in coins, where stake and bet are the same number.
  const int bet = property->GetBetting();
  if (property->GetCoin() < bet) {
    if (MainPanel* main = MainPanel::Instance()) main->ShakeBetLabel();
    if (UIController* hub = UIController::Instance())
      hub->ShowIapPanel("Not enough coin. Do you want buy or free charge coins?");
    Log("Not enough coin!!");
    return false;
  }
  betting = bet;
  property->AddCoin(-bet, false);
  LogGameEvent("spin_normal");
  return true;
}

// Used both by the spin buttons and by the auto spin's Invoke. Nothing on the board changes until
// the stake is paid, so a refused spin keeps the previous lines and lit cells.
void SlotMachine::DoRoulette() {
  // The controls come back first, so a refused spin leaves them usable.
  MainPanel::bClickHod = false;
  SetSpinControls(true);
  if (!TakeStake()) return;

  GameProperty::Instance()->AddSpinCount();
  for (SlotRoulette* cell : slotRoulettes)
    if (cell) cell->ChangeBG(false);
  SetSpinControls(false);
  if (slotLineRoot) Vantrel::Extensions::DestroyChildren(slotLineRoot->transform());
  PlaySound(&SoundManager::rouletteClip);
  // Must be reset before the cells start, since each one reports to CellStopped when it comes to
  // rest and the count decides when the whirr ends.
  stoppedCells_ = 0;
  for (SlotRoulette* cell : slotRoulettes)
    if (cell) cell->RouletteAction();
  // The delay equals the longest scroll a cell may draw, so the evaluation does not come before
  // the reels are due to rest. The symbols themselves were already fixed in RouletteAction.
  Invoke("MakeResultLines", MaxRouletteTime);
}

// Keeps score and the match counters as they are; only what the player sees of the last spin is
// cleared, and the cells redraw their strips from the new mode's set.
void SlotMachine::ShowModeBoard() {
  for (SlotRoulette* cell : slotRoulettes) {
    if (!cell) continue;
    cell->ChangeBG(false);
    cell->ShowModeSymbols();
  }
  if (slotLineRoot) Vantrel::Extensions::DestroyChildren(slotLineRoot->transform());
  if (lineMatchCountLabel) lineMatchCountLabel->text = "";
}

// Substitute symbols are negative and differ per cell: missing cells 0 and 4 give -1 and -5, which
// equal neither each other nor a real index, as those start at 0.
std::array<int, SlotMachine::kCellCount> SlotMachine::CellSymbols() const {
  std::array<int, kCellCount> symbols{};
  // A cell missing from the scene gets a symbol of its own, so it matches no line.
  for (int cell = 0; cell < kCellCount; ++cell)
    symbols[cell] = slotRoulettes[cell] ? slotRoulettes[cell]->goalIndex : -1 - cell;
  return symbols;
}

// Evaluates with the betting that TakeStake stored, then copies the result into the public
// counters before any presentation, because ShowWin reads score.
void SlotMachine::MakeResultLines() {
  const LineEvaluation::Result result = LineEvaluation::Evaluate(CellSymbols(), gameType, betting);
  score = result.score;
  matchCount = result.matchCount;
  crossCount = result.crossCount;
  horizontalCount = result.horizontalCount;
  verticalCount = result.verticalCount;
  centerCrossCount = result.centerCrossCount;

  for (int line = 0; line < kLineCount; ++line) {
    if (!result.matched[line]) continue;
    const auto type = static_cast<LINE_TYPE>(line);
    Log("smae ---> linetype ==> " + std::string(LineEvaluation::LineTypeName(type)));
    // A cell on two matched lines is lit twice, which changes nothing, as ChangeBG just sets the
    // same sprite again.
    for (int cell : lineIndexInfo[line])
      if (slotRoulettes[cell]) slotRoulettes[cell]->ChangeBG(true);
    DrawSlotLine(type);
  }

  // Tests the matched lines, not score, because a line can match and still pay nothing. The two
  // automatic paths return early and leave the controls off; the others reach the end and switch
  // them on.
  if (matchCount > 0) {
    PlaySound(&SoundManager::lineMatchClip);
    if (bAuto && GameProperty::Instance()->GetIgnoreRace()) {
      // Collected without asking; the hold's end spins again or gives the controls back.
      ShowWin();
      Invoke("HoldButtonAction", kAutoHoldDelay);
      return;
    }
    // The choice between HOLD and the race takes the place of both spin panels, whichever mode is
    // active.
    SetActive(bettingPanel, true);
    SetActive(spinPanel, false);
    SetActive(vipSpinPanel, false);
    if (lineMatchCountLabel) lineMatchCountLabel->text = std::to_string(matchCount) + " Line Match";
    ShowWin();
  } else if (bAuto) {
    // The next spin runs even if auto is switched off meanwhile; its evaluation looks again.
    Invoke("DoRoulette", kAutoSpinDelay);
    return;
  }
  SetSpinControls(true);
}

// Counts the cells that are present instead of assuming nine, so with one missing the whirr ends
// at the eighth stop. The count advances even when there is no SoundManager.
void SlotMachine::CellStopped() {
  SoundManager* sound = SoundManager::Instance();
  if (sound) sound->PlayReelStop();
  int cells = 0;
  for (const SlotRoulette* cell : slotRoulettes) cells += cell ? 1 : 0;
  if (++stoppedCells_ >= cells && sound) sound->StopIfPlaying(sound->rouletteClip);
}

// The win label counts up from 0 (HOLD completes the count before counting it down); a big win
// counts slowly under its banner.
void SlotMachine::ShowWin() {
  // Judged against the bet, so whether the same score counts as big depends on the stake.
  const bool big = BigWinBanner::IsBig(score, betting);
  if (MainPanel* main = MainPanel::Instance(); main && main->rewardLabel) {
    engine::Label* label = main->rewardLabel;
    // An earlier count still running on this label would keep writing its own numbers over the new
    // one.
    engine::KillTweensOf(label);
    label->text = "0";
    // A big win's banner comes once the plate has counted the whole win, not over the count.
    const int win = score;
    // Stays null for an ordinary win, which makes the completion callback below do nothing. The
    // callback holds the banner weakly because it may be destroyed during the count, and it takes
    // win by value because score may change by then.
    BigWinBanner* banner = big ? bigWinBanner : nullptr;
    if (score > 0)
      engine::Tween::To(0, score, big ? kBigWinCountSeconds : kWinCountSeconds,
                        [label](int v) { label->text = std::to_string(v); })
          .SetEase(engine::Ease::Linear)
          .SetTarget(label)
          .SetLink(*label)
          .OnComplete([banner = engine::Weak<BigWinBanner>(banner), win] {
            if (banner) banner->Show("BIG WIN", win, "", true);
          });
  } else if (big && bigWinBanner) {
    bigWinBanner->Show("BIG WIN", score);
  }
  if (VipMainPanel* vip = VipPanel(); vip && vip->centerModeLabel) vip->centerModeLabel->gameObject().SetActive(false);
}

void SlotMachine::HoldButtonAction() {
  if (MainPanel* main = MainPanel::Instance()) main->HoldButtonAction();
}

// The win stays in score; this only switches panels. Without a main panel it does nothing.
void SlotMachine::RaceButtonAction() {
  if (MainPanel::bClickHod) return;  // this win is already being held
  MainPanel* main = MainPanel::Instance();
  if (!main) return;
  SetActive(main->bottomBetPanel, false);
  if (main->racePanel) main->racePanel->gameObject().SetActive(true);
  // MakeResultLines hid both spin panels, so the one belonging to the current mode is brought back
  // here and the other kept hidden.
  SetActive(spinPanel, gameType == GAME_TYPE::NORMAL);
  SetActive(vipSpinPanel, gameType != GAME_TYPE::NORMAL);
  LogGameEvent("race_start");
}

// Doubling must fit both the betting limit and the wallet: from a bet of 100 it needs a limit and
// a coin balance of at least 200 each. Equality is enough.
bool SlotMachine::bNextBetting() const {
  const GameProperty* property = GameProperty::Instance();
  const long long doubled = 2LL * property->GetBetting();  // 64-bit: a large bet must not wrap
  if (property->GetMaxBetting() < doubled) return false;
  return property->GetCoin() >= doubled;
}

// --- the current mode's symbol set ---

const std::vector<std::string>& SlotMachine::GetSpriteArray() const {
  switch (gameType) {
    case GAME_TYPE::VIP:
      return normalVipFruiteSprites;
    case GAME_TYPE::VVIP:
      return vvipFruiteSprites;
    case GAME_TYPE::NORMAL:
      break;
  }
  return fruiteSprites;
}

// An index outside the current mode's set yields kNoSprite instead of reading past the vector. The
// reference points into the machine's own lists, so it is not to be kept while they are being
// changed.
const std::string& SlotMachine::GetSpriteByIndex(int index) const {
  const std::vector<std::string>& sprites = GetSpriteArray();
  if (index < 0 || index >= static_cast<int>(sprites.size())) return kNoSprite;
  return sprites[static_cast<std::size_t>(index)];
}

// The upper bound is exclusive: a set of 7 symbols gives 0 to 6. The range follows gameType, so
// indices drawn in one mode may not fit another.
int SlotMachine::GetRandomSpriteIndex() const {
  return engine::Current().random().Range(0, static_cast<int>(GetSpriteArray().size()));
}

const std::string& SlotMachine::GetRandomSprite() const { return GetSpriteByIndex(GetRandomSpriteIndex()); }

// --- win presentation ---

void SlotMachine::DrawSlotLine(LINE_TYPE lineType) {
  const int line = static_cast<int>(lineType);
  if (line < 0 || line >= kLineCount || !slotLineTemplate || !slotLineRoot) return;
  const LineEnds& ends = kLineEnds[line];
  SlotRoulette* first = slotRoulettes[ends.firstCell];
  SlotRoulette* second = slotRoulettes[ends.secondCell];
  // Checked before the template is copied, so a missing end cell leaves no empty line object under
  // slotLineRoot.
  if (!first || !second) return;

  engine::GameObject* drawn = engine::Instantiate(*slotLineTemplate, slotLineRoot);
  // The template is kept inactive, so its copy has to be switched on to be seen.
  drawn->SetActive(true);
  auto* renderer = drawn->GetComponent<engine::LineRenderer>();
  if (!renderer) return;
  // Only x and y overshoot; z stays the cell's.
  auto endPoint = [](const SlotRoulette& cell, engine::Vec2 offset) {
    // With HalfSlotSize 0.82, an end cell centred at x = -1.64 and an x offset of -1 gives -2.46,
    // the cell's outer edge.
    const engine::Vec3 p = cell.transform().position();
    return engine::Vec3{p.x + offset.x * HalfSlotSize, p.y + offset.y * HalfSlotSize, p.z};
  };
  renderer->SetPositionCount(2);
  renderer->SetPosition(0, endPoint(*first, ends.firstOffset));
  renderer->SetPosition(1, endPoint(*second, ends.secondOffset));
}

// The wallet is not changed here; this is only the show. The coin type picks the target, and a
// target object missing from the scene sends the icons to the world origin.
void SlotMachine::SpawnFloatingCoin(int num, engine::Vec3 start, GAME_TYPE coinType) {
  engine::GameObject* targetObject = floatingCoinObject;
  if (coinType == GAME_TYPE::VVIP) targetObject = floatingVVipObject;
  if (coinType == GAME_TYPE::VIP) targetObject = floatingVipObject;
  const engine::Vec3 target = targetObject ? targetObject->transform().position() : engine::Vec3{};

  // Every flight uses the coin icon, whatever it flies to.
  for (int i = 0; i < num && coinIconTemplate; ++i) {
    engine::GameObject* icon = engine::Instantiate(*coinIconTemplate, mainCanvas, true);
    icon->SetActive(true);
    icon->transform().SetPosition(start);
    if (auto* coin = icon->GetComponent<FlotingCoin>()) coin->MoveToTarget(target);
  }
  // The timer is a move of the machine to where it already is.
  engine::Tween::Move(transform(), transform().position(), kCoinCountDelay).OnComplete([] {
    if (MainPanel* main = MainPanel::Instance()) main->ShowCountCoin();
  });
}

void SlotMachine::TestSpawnCoin(int num) { SpawnFloatingCoin(num, engine::Vec3{}, GAME_TYPE::NORMAL); }

// Scene objects are written as paths, not contents. Missing cells still take an entry in the cells
// array, so a position there is the cell number.
void SlotMachine::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["gameType"] = LineEvaluation::GameTypeName(gameType);
  out["betting"] = betting;
  out["score"] = score;
  out["bAuto"] = bAuto;
  out["matchCount"] = matchCount;
  out["crossCount"] = crossCount;
  out["horizontalCount"] = horizontalCount;
  out["verticalCount"] = verticalCount;
  out["centerCrossCount"] = centerCrossCount;
  nlohmann::json cells = nlohmann::json::array();
  for (const SlotRoulette* cell : slotRoulettes) cells.push_back(engine::RefPath(cell));
  out["slotRoulettes"] = cells;
  out["fruiteSprites"] = fruiteSprites;
  out["normalVipFruiteSprites"] = normalVipFruiteSprites;
  out["vvipFruiteSprites"] = vvipFruiteSprites;
  out["matchBgSprite"] = matchBgSprite;
  out["normalBgSprite"] = normalBgSprite;
  out["slotLineTemplate"] = engine::RefPath(slotLineTemplate);
  out["slotLineRoot"] = engine::RefPath(slotLineRoot);
  out["lineMatchCountLabel"] = engine::RefPath(lineMatchCountLabel);
  out["spinPanel"] = engine::RefPath(spinPanel);
  out["bettingPanel"] = engine::RefPath(bettingPanel);
  out["vipSpinPanel"] = engine::RefPath(vipSpinPanel);
  out["floatingCoinObject"] = engine::RefPath(floatingCoinObject);
  out["floatingVipObject"] = engine::RefPath(floatingVipObject);
  out["floatingVVipObject"] = engine::RefPath(floatingVVipObject);
  out["coinIconTemplate"] = engine::RefPath(coinIconTemplate);
  out["vipIconTemplate"] = engine::RefPath(vipIconTemplate);
  out["vvipIconTemplate"] = engine::RefPath(vvipIconTemplate);
  out["mainCanvas"] = engine::RefPath(mainCanvas);
}
