#pragma once
// The whole game scene on the stepped clock, for the slot machine's tests: the machine with
// its nine cells, the main panel and the race, a sound manager whose clips are named after
// their fields, and analytics recorded by a fake service.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "analytics/GACenter.h"
#include "app/scene/game_scene.h"
#include "engine/ui/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "platform/analytics/fake_analytics.h"
#include "slot/SlotMachine.h"
#include "slot/SlotRoulette.h"
#include "support/game_scene_test.h"
#include "ui/MainPanel.h"
#include "ui/VipMainPanel.h"

class SlotSceneTest : public GameSceneTest {
 protected:
  using Cells = std::array<int, SlotMachine::kCellCount>;
  static constexpr Cells kNoMatch{0, 1, 0, 1, 0, 1, 1, 0, 1};  // no line of three alike
  static constexpr double kFrame = engine::Clock::kFrameSeconds;

  void SetUp() override {
    GameSceneTest::SetUp();

    sound = MakeSoundManager();
    scene = BuildGameScene(engine);
    machine = scene.slotMachine;
    main = scene.mainPanel;
    Step();  // Start: the cells fill themselves, the panel writes the wallet
    Step();  // the silent login with the fake's stored token uncovers the game
  }

  // Overrides the results the cells drew for the spin under way.
  void SetResults(const Cells& symbols) {
    for (int cell = 0; cell < SlotMachine::kCellCount; ++cell) machine->slotRoulettes[cell]->goalIndex = symbols[cell];
  }
  // Presses spin with the results fixed, and runs to just after the evaluation.
  void SpinTo(const Cells& symbols) {
    machine->DoRoulette();
    SetResults(symbols);
    RunFor(SlotMachine::MaxRouletteTime + kFrame);
  }

  bool SpinControlsUsable() const {
    return main->spinButton->interactable && main->vipSlotButton->interactable && main->homeButton->interactable;
  }
  int Coins() const { return GameProperty::Instance()->GetCoin(); }
  int SpinCount() const { return GameProperty::Instance()->GetSpinCount(); }
  std::vector<std::string> Events() const { return analytics->EventNames(); }
  int CountEvent(const std::string& name) const {
    int n = 0;
    for (const std::string& e : Events()) n += e == name;
    return n;
  }
  const std::vector<std::string>& Played() const { return sound->soundAudioSource->history(); }

  SoundManager* sound = nullptr;
  GameScene scene;
  SlotMachine* machine = nullptr;
  MainPanel* main = nullptr;
};
