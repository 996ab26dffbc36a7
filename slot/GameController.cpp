/*
 * Plays a spin as a timed sequence of animator triggers and icon swaps, and keeps the line, bet
 * and level displays in step with their values. StartSpin either launches one Spin routine or
 * switches on AutoSpinLoop, which awaits that same routine again and again. Spin goes through
 * ClearIcons, SetWinningCombination, EnableWiningFrames and FinishSpin, which share the cell list
 * and _currentWinningCombination, so their order matters. _spinning holds off taps, while
 * spinRunning_ and autoLoopRunning_ record which routines are alive and keep two from overlapping.
 * Start has to come first, since it attaches the listeners and fills the combinations.
 */
#include "slot/GameController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/inspector.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "slot/SpinButton.h"

namespace {

constexpr int E = GameController::kEmpty;

// The showcase's three combinations, shown in turn, and the pay line each one lights.
const std::vector<GameController::Grid> kCombinations = {
    {{{E, E, E, E, E}, {1, 1, 1, 1, 1}, {E, E, E, E, E}}},
    {{{2, E, E, E, 2}, {E, 2, E, 2, E}, {E, E, 2, E, E}}},
    {{{E, E, 5, E, E}, {5, 5, E, 5, 5}, {E, E, E, E, E}}},
};
// Parallel to kCombinations: both are read with the same index, so an entry added to one needs its
// partner here. Lines count from 1, so 14 means child 13 of the pay-line parent.
const std::vector<int> kCombinationLines = {1, 4, 14};

// Seconds of the timed steps of a spin (the blurred phase is the scene's _spinTime - 0.3).
constexpr float kWindUpSeconds = 0.3f;
constexpr float kSlowDownSeconds = 0.3f;
constexpr float kSettleSeconds = 0.15f;
constexpr float kPlaceSeconds = 0.5f;
constexpr float kLightSeconds = 0.5f;

void SetInteractable(engine::Button* button, bool value) {
  if (button) button->interactable = value;
}

void WriteNumber(engine::Label* label, int value) {
  if (label) label->text = std::to_string(value);
}

// A button press reaches the controller only while it exists.
void Bind(engine::Button* button, GameController* controller, void (GameController::*action)()) {
  if (!button) return;
  button->onClick.Add([self = engine::Weak<GameController>(controller), action] {
    if (GameController* c = self.get()) (c->*action)();
  });
}

// A display that is active itself but sits under an inactive parent does not count as showing, so
// it cannot hold up the auto loop.
bool Showing(const engine::GameObject* display) { return display && display->activeInHierarchy(); }

}  // namespace

bool GameController::_guiActived() const { return Showing(_bigWinAnimation) || Showing(_levelUpAnimation); }

void GameController::Start() {
  // Lets OnEnable tell a return from an enable that comes before this setup, which must not start
  // the auto loop.
  started_ = true;
  if (_spinButton) {
    _spinButton->_autoSpinEvent.Add([self = engine::Weak<GameController>(this)](bool bAuto) {
      if (GameController* c = self.get()) c->StartSpin(bAuto);
    });
  }
  Bind(_linesButtonPlus, this, &GameController::LinePlusClick);
  Bind(_linesButtonMinus, this, &GameController::LineMinusClick);
  Bind(_betButtonPlus, this, &GameController::BetPlusClick);
  Bind(_betButtonMinus, this, &GameController::BetMinusClick);
  winningCombinations = kCombinations;
  winningCombinationLines = kCombinationLines;
  ShowSettings();
}

// Routines end with the component; a spin cut short must not leave taps locked out, and auto
// spin that is still on goes on when the controller comes back.
void GameController::OnDisable() {
  spinRunning_ = false;
  autoLoopRunning_ = false;
  _spinning = false;
}

void GameController::OnEnable() {
  // The check of autoLoopRunning_ keeps a second loop from starting beside a live one; OnDisable
  // has cleared it for a loop that was cut off.
  if (started_ && _autoSpin && !autoLoopRunning_) StartCoroutine(AutoSpinLoop());
}

// Derives both steppers' states from the current values, so it is right for whatever line count
// and bet the component starts with. The click handlers can assume more, as they know which way
// the value moved.
void GameController::ShowSettings() {
  WriteNumber(_linesText, _lines);
  WriteNumber(_betText, _bet);
  CalculateTotalBet();
  ToggleLines();
  SetInteractable(_linesButtonPlus, _lines < kMaxLines);
  SetInteractable(_linesButtonMinus, _lines > kMinLines);
  SetInteractable(_betButtonPlus, _bet < kMaxBet);
  SetInteractable(_betButtonMinus, _bet > kMinBet);
}

// --- spins ---

void GameController::StartSpin(bool bAuto) {
  // _autoSpin and bAuto together pick the case: off and true starts auto spin, on and false stops
  // it, off and false asks for a single spin, on and true merely sets the tap lock again.
  if (!_autoSpin && bAuto) {
    _autoSpin = true;
    // Switched off and on again while its last spin runs, the old loop simply goes on.
    if (!autoLoopRunning_) StartCoroutine(AutoSpinLoop());
    _spinning = true;
  } else if (_autoSpin && !bAuto) {
    _autoSpin = false;
    // The loop's running spin clears the flag when it ends. Stopped while the loop waits for
    // a display there is no such spin, and nothing would ever clear it.
    _spinning = spinRunning_;
  } else if (!_autoSpin) {
    // A tap during a running spin is dropped, not queued. The lock is set here, before the routine
    // starts, so a second tap cannot slip in ahead of it.
    if (_spinning) return;
    _spinning = true;
    StartCoroutine(Spin());
  } else {
    _spinning = true;
  }
}

engine::Routine GameController::AutoSpinLoop() {
  autoLoopRunning_ = true;
  // The flag is read again before each spin, so switching auto spin off lets the current spin play
  // to its end and then leaves the loop.
  while (_autoSpin) {
    // A single spin still under way when auto spin came on finishes first.
    if (_guiActived() || spinRunning_) {
      co_await engine::NextFrame();
      continue;
    }
    // FinishSpin clears spinRunning_ before this await returns, so the loop does not wait on its
    // own finished spin.
    co_await Spin();
  }
  autoLoopRunning_ = false;
}

engine::Routine GameController::Spin() {
  spinRunning_ = true;
  if (_animator) _animator->SetTrigger("reels_start");
  // _currentWinningCombination still names the previous spin's combination here, so this unlights
  // the old pay line. After SetWinningCombination has moved the index on, the old line could no
  // longer be found.
  TriggerPayLine(_currentWinningCombination, "Normal");
  for (engine::GameObject* frame : _winningFrames) frame->SetActive(false);
  co_await engine::WaitForSeconds(kWindUpSeconds);

  ClearIcons();
  ToggleSlotsBlur(true);
  // The wind-up is part of _spinTime, so it is taken off: 1.8 - 0.3 leaves 1.5 seconds of blur.
  co_await engine::WaitForSeconds(_spinTime - kWindUpSeconds);

  ToggleSlotsBlur(false);
  co_await engine::WaitForSeconds(kSlowDownSeconds);

  if (_animator) _animator->SetTrigger("reels_end");
  co_await engine::WaitForSeconds(kSettleSeconds);

  SetWinningCombination();
  co_await engine::WaitForSeconds(kPlaceSeconds);

  EnableWiningFrames();
  co_await engine::WaitForSeconds(kLightSeconds);

  FinishSpin();
}

// Undoes SetWinningCombination: the cell's own image comes back and the icon goes. It removes one
// child per cell, which relies on a cell never holding more than one icon, so it must run before
// new icons are placed.
void GameController::ClearIcons() {
  for (engine::Transform* cell : _winningSlots) {
    if (cell->childCount() == 0) continue;
    if (auto* image = cell->gameObject().GetComponent<engine::Image>()) image->SetEnabled(true);
    engine::Destroy(&cell->GetChild(0)->gameObject());
  }
}

void GameController::FinishSpin() {
  // The index moves on before it is shown, so from its initial 0 the spins show combinations 1, 2,
  // 0, and the big win comes with the third.
  if (_currentWinningCombination == 0 && _bigWinAnimation) _bigWinAnimation->SetActive(true);
  _spinning = false;
  spinRunning_ = false;
  _currentLevelPercentage = std::clamp(_currentLevelPercentage + kLevelStep, 0.0f, 1.0f);
  // The bar is drawn before the level is reset, so on the fourth spin (4 x 0.25 = 1) it shows full
  // and stays so until the next spin ends and draws 0.25.
  if (_levelSlider) _levelSlider->fillAmount = _currentLevelPercentage;
  if (_currentLevelPercentage >= 1.0f) {
    if (_levelUpAnimation) _levelUpAnimation->SetActive(true);
    _currentLevelPercentage = 0;
  }
}

// Steps to the next combination, wrapping after the last, and copies its icon templates into the
// cells. With no combinations the index and the cells stay as they are.
void GameController::SetWinningCombination() {
  if (winningCombinations.empty()) return;
  _currentWinningCombination = (_currentWinningCombination + 1) % static_cast<int>(winningCombinations.size());
  const Grid& grid = winningCombinations[_currentWinningCombination];
  for (int reel = 0; reel < kReels; ++reel) {
    for (int row = 0; row < kRows; ++row) {
      // The grid is stored by row but the cells by reel, hence the swapped order: in combination
      // 1, row 1 of reel 1 holds icon 2, which goes to cell 1 * 3 + 1 = 4.
      const int cell = reel * kRows + row;
      if (cell >= static_cast<int>(_winningSlots.size())) continue;
      engine::GameObject& slot = _winningSlots[cell]->gameObject();
      auto* image = slot.GetComponent<engine::Image>();
      const int v = grid[row][reel];
      // A value without a template shows the cell as it is, like an empty one.
      if (v < 0 || v >= static_cast<int>(_winningIcons.size())) {
        if (image) image->SetEnabled(true);
        continue;
      }
      engine::GameObject* icon = engine::Instantiate(*_winningIcons[v], &slot);
      icon->transform().SetLocalPosition({});
      // The icon takes the place of the cell's own picture; ClearIcons turns the picture on again.
      if (image) image->SetEnabled(false);
      // The icon keeps still until its cell is lit.
      for (engine::Animator* animator : icon->GetComponentsInChildren<engine::Animator>(true)) animator->Stop();
    }
  }
}

void GameController::EnableWiningFrames() {
  for (int cell = 0; cell < static_cast<int>(_winningSlots.size()); ++cell) {
    engine::GameObject& slot = _winningSlots[cell]->gameObject();
    // A child is the mark of a winning cell, so this must run after SetWinningCombination has
    // placed the icons and before ClearIcons removes them.
    if (slot.childCount() == 0) continue;
    for (engine::Animator* animator : slot.GetComponentsInChildren<engine::Animator>(true)) animator->Play();
    if (cell < static_cast<int>(_winningFrames.size())) _winningFrames[cell]->SetActive(true);
  }
  TriggerPayLine(_currentWinningCombination, "Highlighted");
}

void GameController::TriggerPayLine(int combination, const char* trigger) const {
  if (!_payLinesParent || combination < 0 || combination >= static_cast<int>(winningCombinationLines.size())) return;
  const int line = winningCombinationLines[combination];
  if (line < 1 || line > _payLinesParent->childCount()) return;
  if (auto* animator = _payLinesParent->child(line - 1)->GetComponent<engine::Animator>())
    animator->SetTrigger(trigger);
}

void GameController::ToggleSlotsBlur(bool en) {
  if (!_animator) return;
  const char* trigger = en ? "start_blur" : "stop_blur";
  for (engine::GameObject* reel : _animator->gameObject().children())
    for (engine::GameObject* strip : reel->children())
      for (engine::Animator* animator : strip->GetComponents<engine::Animator>()) animator->SetTrigger(trigger);
}

// --- line count and bet ---

void GameController::BetPlusClick() {
  _bet = std::clamp(_bet + kBetStep, kMinBet, kMaxBet);
  SetInteractable(_betButtonPlus, _bet < kMaxBet);
  // One step up from a bet in range gives at least 200, above the minimum, so minus can be enabled
  // without a test.
  SetInteractable(_betButtonMinus, true);
  WriteNumber(_betText, _bet);
  CalculateTotalBet();
}

// Minus caps the bet at a lower bound than plus does: from 1200 up it falls straight to 1000.
void GameController::BetMinusClick() {
  _bet = std::clamp(_bet - kBetStep, kMinBet, kMaxBetAfterMinus);
  SetInteractable(_betButtonMinus, _bet > kMinBet);
  // The bet is now at most 1000, below the 1500 that plus can reach, so plus is enabled without a
  // test.
  SetInteractable(_betButtonPlus, true);
  WriteNumber(_betText, _bet);
  CalculateTotalBet();
}

void GameController::LinePlusClick() {
  _lines = std::clamp(_lines + 1, kMinLines, kMaxLines);
  SetInteractable(_linesButtonPlus, _lines < kMaxLines);
  SetInteractable(_linesButtonMinus, true);
  WriteNumber(_linesText, _lines);
  CalculateTotalBet();
  // The pay-line buttons depend on the line count, so both line handlers refresh them; the bet
  // handlers have no need to.
  ToggleLines();
}

void GameController::LineMinusClick() {
  _lines = std::clamp(_lines - 1, kMinLines, kMaxLines);
  SetInteractable(_linesButtonMinus, _lines > kMinLines);
  SetInteractable(_linesButtonPlus, true);
  WriteNumber(_linesText, _lines);
  CalculateTotalBet();
  ToggleLines();
}

// With 19 lines, children 0 to 18 are enabled and the rest disabled. A child without a button is
// skipped by SetInteractable.
void GameController::ToggleLines() {
  if (!_payLinesParent) return;
  for (int k = 0; k < _payLinesParent->childCount(); ++k)
    SetInteractable(_payLinesParent->child(k)->GetComponent<engine::Button>(), k < _lines);
}

// Starts at 19 * 100 = 1900 and reaches at most 25 * 1500 = 37500, far inside int.
void GameController::CalculateTotalBet() { WriteNumber(_totalBetText, _lines * _bet); }

// --- dump ---

void GameController::InspectorFields(nlohmann::json& out) const {
  // The base class writes its fields first, so a key repeated below would replace its value. Scene
  // references are written as paths and state as live values.
  Component::InspectorFields(out);
  out["_linesText"] = engine::RefPath(_linesText);
  out["_betText"] = engine::RefPath(_betText);
  out["_totalBetText"] = engine::RefPath(_totalBetText);
  out["_spinButton"] = engine::RefPath(_spinButton);
  out["_linesButtonPlus"] = engine::RefPath(_linesButtonPlus);
  out["_linesButtonMinus"] = engine::RefPath(_linesButtonMinus);
  out["_betButtonPlus"] = engine::RefPath(_betButtonPlus);
  out["_betButtonMinus"] = engine::RefPath(_betButtonMinus);
  out["_payLinesParent"] = engine::RefPath(_payLinesParent);
  out["_spinTime"] = _spinTime;
  out["_animator"] = engine::RefPath(_animator);
  nlohmann::json icons = nlohmann::json::array(), slots = nlohmann::json::array(), frames = nlohmann::json::array();
  for (const engine::GameObject* icon : _winningIcons) icons.push_back(engine::RefPath(icon));
  for (const engine::Transform* slot : _winningSlots) slots.push_back(engine::RefPath(&slot->gameObject()));
  for (const engine::GameObject* frame : _winningFrames) frames.push_back(engine::RefPath(frame));
  out["_winningIcons"] = icons;
  out["_winningSlots"] = slots;
  out["_winningFrames"] = frames;
  out["_bigWinAnimation"] = engine::RefPath(_bigWinAnimation);
  out["_levelUpAnimation"] = engine::RefPath(_levelUpAnimation);
  out["_levelSlider"] = engine::RefPath(_levelSlider);
  out["winningCombinations"] = winningCombinations;
  out["winningCombinationLines"] = winningCombinationLines;
  out["_currentWinningCombination"] = _currentWinningCombination;
  out["_spinning"] = _spinning;
  out["_lines"] = _lines;
  out["_bet"] = _bet;
  out["_currentLevelPercentage"] = _currentLevelPercentage;
  out["_autoSpin"] = _autoSpin;
  out["_guiActived"] = _guiActived();
}
