#include "ui/BackButtonController.h"

#include <algorithm>

#include "account/ExitPanel.h"
#include "engine/engine.h"
#include "platform/overlay/platform_overlay.h"
#include "ui/AlertView.h"
#include "ui/UIController.h"

namespace {

// A question of the game's own, or a platform screen over the game (the review dialog, a
// payment sheet): the back key is theirs.
bool DialogShown() {
  AlertView* alert = AlertView::Instance();
  return (alert && alert->IsActive()) || platform::PlatformOverlay::AnyShown();
}

void OpenExitPanel() {
  UIController* hub = UIController::Instance();
  if (hub && hub->exitPanel) hub->exitPanel->gameObject().SetActive(true);
}

}  // namespace

void BackButtonController::Initialize() {
  Singleton::Initialize();
  backStack.clear();
  blockExitLists.clear();
}

void BackButtonController::Push(BackButtonInterface* bb) { backStack.push_back(bb); }

void BackButtonController::Pop() {
  if (!backStack.empty()) backStack.pop_back();
}

// A panel closed out of order (by its own close button while a later one is open) takes
// its own entry with it, so the stack never holds a closed panel.
void BackButtonController::Remove(BackButtonInterface* bb) {
  auto latest = std::find(backStack.rbegin(), backStack.rend(), bb);
  if (latest != backStack.rend()) backStack.erase(std::next(latest).base());
}

void BackButtonController::AddBlockExitList(const std::string& val) { blockExitLists.emplace(val, val); }

void BackButtonController::RemoveBlockExitList(const std::string& val) { blockExitLists.erase(val); }

bool BackButtonController::Tick() {
  if (DialogShown()) return false;
  engine::Engine& engine = engine::Current();
  if (!engine.input().GetKeyDown(engine::Key::Escape)) return false;

  engine.log().Info("back stack count -->" + std::to_string(backStack.size()));
  if (backStack.empty()) {
    if (blockExitLists.empty()) OpenExitPanel();
    return true;
  }
  // The standard panel deactivates itself here, and its disable handler takes the entry off.
  backStack.back()->BackAction();
  return false;
}
