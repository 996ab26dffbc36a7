#pragma once
// The five-reel showcase: three rows on five reels, 25 pay-line buttons, a line count and a
// bet per line, the hold-to-auto spin button, a level bar and the big-win and level-up
// displays. It draws no symbols and touches no wallet: every spin shows the next of three
// fixed winning combinations, lights its cells and its pay line, and fills the level bar.

#include <array>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Label;
class Transform;
}  // namespace engine

class SpinButton;

class GameController : public engine::Component {
  ENGINE_COMPONENT(GameController)
 public:
  static constexpr int kReels = 5;
  static constexpr int kRows = 3;
  static constexpr int kCells = kReels * kRows;  // cell index = reel * 3 + row
  static constexpr int kMinLines = 1;
  static constexpr int kMaxLines = 25;
  static constexpr int kBetStep = 100;
  static constexpr int kMinBet = 100;
  static constexpr int kMaxBet = 1500;            // reachable with plus
  static constexpr int kMaxBetAfterMinus = 1000;  // minus never leaves the bet above this
  static constexpr float kLevelStep = 0.25f;      // level gained per spin (0..1)
  static constexpr int kEmpty = -1;               // grid value of a cell without an icon

  // Rows 0 to 2, each listing reels 0 to 4: kEmpty, or the index of an icon template.
  using Grid = std::array<std::array<int, kReels>, kRows>;

  // --- scene ---
  engine::Label* _linesText = nullptr;     // line count
  engine::Label* _betText = nullptr;       // bet per line
  engine::Label* _totalBetText = nullptr;  // lines x bet
  SpinButton* _spinButton = nullptr;
  engine::Button* _linesButtonPlus = nullptr;
  engine::Button* _linesButtonMinus = nullptr;
  engine::Button* _betButtonPlus = nullptr;
  engine::Button* _betButtonMinus = nullptr;
  // Children are the pay-line buttons in line order (line n is child n - 1), each with an
  // animator with the triggers "Normal" and "Highlighted".
  engine::GameObject* _payLinesParent = nullptr;
  float _spinTime = 1.8f;  // seconds: the blurred phase of a spin plus 0.3
  // The reels' animator ("reels_start", "reels_end"); its object's grandchildren carry the
  // per-reel animators ("start_blur", "stop_blur").
  engine::Animator* _animator = nullptr;
  std::vector<const engine::GameObject*> _winningIcons;  // icon templates; grid value v copies template v
  std::vector<engine::Transform*> _winningSlots;         // the 15 cells by cell index; each has an image
  std::vector<engine::GameObject*> _winningFrames;       // highlight frame of each cell, same order
  engine::GameObject* _bigWinAnimation = nullptr;
  engine::GameObject* _levelUpAnimation = nullptr;
  engine::Image* _levelSlider = nullptr;  // the level bar: its fill shows the level

  // --- state ---
  std::vector<Grid> winningCombinations;     // filled at Start
  std::vector<int> winningCombinationLines;  // the pay line of each combination
  int _currentWinningCombination = 0;        // the combination shown last
  bool _spinning = false;                    // taps start no spin while set
  int _lines = 19;
  int _bet = 100;
  float _currentLevelPercentage = 0;
  bool _autoSpin = false;

  // The big-win or the level-up display is showing (the auto loop waits for it).
  bool _guiActived() const;

  // --- operations ---
  void StartSpin(bool bAuto);  // listener of the spin button's event
  void BetPlusClick();
  void BetMinusClick();
  void LinePlusClick();
  void LineMinusClick();
  void ToggleLines();        // pay-line button k is interactable exactly when k < lines
  void CalculateTotalBet();  // total label = lines x bet
  void ToggleSlotsBlur(bool en);
  void SetWinningCombination();  // the next combination, with its icons in the cells
  void EnableWiningFrames();     // lights the cells with icons and the combination's pay line

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  engine::Routine AutoSpinLoop();
  engine::Routine Spin();
  void ClearIcons();
  void FinishSpin();  // the last step of a spin: displays, flags and the level
  void TriggerPayLine(int combination, const char* trigger) const;
  void ShowSettings();  // labels, pay lines and stepper buttons as the line count and bet are

  bool started_ = false;
  bool spinRunning_ = false;      // a spin's routine is under way
  bool autoLoopRunning_ = false;  // the auto loop's routine is under way
};
